/*
 * Loads a skin twice, windowed and then full screen, and turns what the loader and the rule checks
 * report into sorted, printable lines and an exit status. One Collector is the sink for both loads
 * and for the checks, so its record table, picture list and file list fill up as checkSkin goes
 * on, and later steps depend on earlier ones. The windowed load comes first because it yields the
 * parsed Config.ini that the second load, the manual and the sheet reuse. runSkinCheck prints the
 * result and draws the sheet only after the target has been compared with the files read.
 */
#include "skin/check/skin_checker.h"

#include "core/lcd/lcd_model.h"
#include "skin/check/contact_sheet.h"
#include "skin/check/sheet_file.h"
#include "skin/check/skin_rules.h"
#include "skin/manual_settings.h"
#include "skin/picture_budget.h"
#include "skin/picture_variants.h"
#include "skin/skin_loader.h"

#include <QSet>
#include <algorithm>

namespace mr {

namespace {

// Gathers what the readers report, once each: the windowed and the full-screen load read the
// records alike.
class Collector final : public SkinFindings {
  public:
    // The printed line is the key, so two findings count as one only when level, record, subject,
    // file and text all agree.
    void add(const SkinFinding& finding) override {
        const QString line = findingLine(finding);
        if (!m_seen.contains(line)) {
            m_seen.insert(line);
            findings << finding;
        }
        // Marks the record so that checkRecord does not add a "no picture" warning to an error
        // already given. The range test keeps findings without a record (record 0) out of the
        // table.
        if (finding.level == SkinFinding::Level::Error && finding.record >= 1 &&
            finding.record <= kSkinRecordCount && !finding.file.isEmpty()) {
            records.pictureFailed[finding.record] = true;
        }
    }
    // A second load overwrites the first one's entry. checkElements runs between the two loads and
    // so sees the windowed values.
    void recordRead(int record, bool sectionFound, const QString& file) override {
        if (record >= 1 && record <= kSkinRecordCount) {
            records.present[record] = sectionFound;
            records.file[record] = file;
        }
    }
    void fileRead(const QString& path) override {
        if (!filesRead.contains(path)) {
            filesRead << path;
        }
    }
    // Kept by path, so a picture that goes past the budget in both loads is named once in the
    // closing error.
    void pictureOverBudget(const LoadedPicture& picture) override {
        const auto same = [&picture](const LoadedPicture& p) { return p.path == picture.path; };
        if (std::none_of(overBudget.begin(), overBudget.end(), same)) {
            overBudget.push_back(picture);
        }
    }
    void pictureLoaded(const LoadedPicture& picture) override {
        const auto same = [&picture](const LoadedPicture& p) { return p.path == picture.path; };
        if (std::none_of(pictures.begin(), pictures.end(), same)) {
            pictures << picture;
        }
    }

    QList<SkinFinding> findings;
    RecordsRead records;
    QList<LoadedPicture> pictures;  // once each
    std::vector<LoadedPicture> overBudget;
    QStringList filesRead;

  private:
    QSet<QString> m_seen;
};

// Printed in the order of Config.ini: the file and its common sections, the records, the
// full-screen section, the manual.
int groupOf(const SkinFinding& f) {
    // The record number decides first; the subject's section is looked at only for findings that
    // belong to no record.
    if (f.record > 0) {
        return 1;
    }
    if (f.subject.startsWith(u"[Fullscreen]")) {
        return 2;
    }
    if (f.subject.startsWith(u"[Manual]")) {
        return 3;
    }
    return 0;
}

// Gives "no errors" for 0, "1 error" for 1 and "2 errors" for 2.
QString counted(int count, const char* one, const char* many) {
    if (count == 0) {
        return QStringLiteral("no %1").arg(QLatin1StringView(many));
    }
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1StringView(count == 1 ? one : many));
}

}  // namespace

int SkinCheck::errors() const {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const auto& f) {
        return f.level == SkinFinding::Level::Error;
    }));
}

// Whatever is not an error counts as a warning, so a further level would be counted here too.
int SkinCheck::warnings() const { return static_cast<int>(findings.size()) - errors(); }

int SkinCheck::exitStatus() const {
    // Tested before the errors, since an unreadable Config.ini brings error findings of its own
    // and would otherwise give 1.
    if (configUnreadable) {
        return 2;
    }
    return errors() > 0 ? 1 : 0;
}

SkinCheck checkSkin(const QString& skinFolder, qint64 pictureBudget) {
    const SkinFolders folders = SkinFolders::forSkinFolder(skinFolder);
    Collector collector;
    SkinCheck check;

    SkinRequest request(folders.configPath(), false, kCheckScreen, folders);
    request.findings = &collector;
    request.pictureBudget = pictureBudget;
    SkinOutcome inWindow;
    {
        // One load's pictures at a time: the windowed model goes before the full-screen load.
        LcdModel windowed;
        inWindow = Gfx_Load_Skin(windowed, request);
        if (!inWindow.configFound || !inWindow.configRead) {
            // Every key would read as its default: nothing else said would be about this skin.
            check.configUnreadable = true;
            // Keeps only the findings whose subject is the path of Config.ini itself. The config
            // and filesRead of the result stay empty, which is why runSkinCheck leaves before
            // using either.
            for (const SkinFinding& f : collector.findings) {
                if (f.subject == folders.configPath()) {
                    check.findings << f;
                }
            }
            return check;
        }
        checkElements(windowed, inWindow, collector.records, collector);
        checkZoom(windowed, inWindow.clientSize, pictureBudget, collector);
    }
    // The file is read once; every later reader takes it as read.
    check.config = inWindow.config;
    // The request holds a pointer into check, so check.config must be filled before the second
    // load and stay in place during it.
    request.config = &check.config;

    LcdModel fullscreen;
    request.fullscreen = true;
    const SkinOutcome onScreen = Gfx_Load_Skin(fullscreen, request);
    checkFullScreenFace(onScreen, inWindow.clientSize, kCheckScreen, collector);
    // Runs after both loads, so that pictures met only in the full-screen load have their variants
    // checked too.
    checkVariants(collector.pictures, collector);

    // A skin without a [Manual] section leaves the manual the program's, not the skin's concern.
    check.filesRead << folders.configPath();
    if (folders.manualFromSkinFolder(check.config)) {
        const ManualSettings manual = readManualSettings(folders, check.config, &collector);
        checkManualPages(manual, collector);
        // The pages are listed whether or not they exist; sameFileAs passes over a path that leads
        // to no file.
        for (int page = 1; page <= 8; ++page) {
            check.filesRead << manualPagePath(manual, page);
        }
    }
    for (const QString& path : collector.filesRead) {
        check.filesRead << path;
        // Variants are added by the scales found for each path, so the sheet cannot replace an @2x
        // picture either.
        for (const int scale : variantScales(path)) {
            check.filesRead << variantPath(path, scale);
        }
    }

    // One line for every picture past the budget, in both loads.
    if (!collector.overBudget.empty()) {
        // Goes through the collector and therefore has to come before the findings are copied
        // below. With record 0 and no section in its subject it sorts into group 0, ahead of the
        // records.
        collector.add(SkinFinding{SkinFinding::Level::Error,
                                  0,
                                  QStringLiteral("the skin's pictures"),
                                  {},
                                  overBudgetText(pictureBudget, collector.overBudget)});
    }

    check.findings = collector.findings;
    // Stable, so findings of one record, or of one group without records, keep the order they were
    // reported in. For example [Manual] page 1, record 7, record 5 comes out as record 5, record
    // 7, [Manual] page 1.
    std::stable_sort(check.findings.begin(), check.findings.end(),
                     [](const SkinFinding& a, const SkinFinding& b) {
                         const int ga = groupOf(a), gb = groupOf(b);
                         return ga != gb ? ga < gb : a.record < b.record;
                     });
    return check;
}

QString printable(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n') {
            out += QStringLiteral("\\n");
        } else if (u == u'\r') {
            out += QStringLiteral("\\r");
        } else if (u == u'\t') {
            out += QStringLiteral("\\t");
        } else if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) {
            // Covers the C0 controls, DEL and the C1 range 0x80 to 0x9F, some of which terminals
            // also obey. Three octal digits hold them all: 0x1B becomes \033 and 0x9B becomes
            // \233.
            out += QStringLiteral("\\%1").arg(u, 3, 8, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

QString findingLine(const SkinFinding& f) {
    QString line = f.level == SkinFinding::Level::Error ? QStringLiteral("error: ")
                                                        : QStringLiteral("warning: ");
    if (f.record > 0) {
        line += QStringLiteral("record %1 ").arg(f.record);
    }
    line += f.subject;
    if (!f.file.isEmpty()) {
        line += QStringLiteral(", ") + f.file;
    }
    // Escaping the joined line covers subject, file and text at once, whichever of them carries a
    // name from the skin.
    return printable(line + QStringLiteral(": ") + f.text);
}

QString summaryLine(const QString& skinFolder, const SkinCheck& check) {
    // The three values go in through one arg call, so a folder name containing "%2" is not taken
    // for a place marker.
    return QStringLiteral("checked %1: %2, %3")
        .arg(printable(skinFolder), counted(check.errors(), "error", "errors"),
             counted(check.warnings(), "warning", "warnings"));
}

int runSkinCheck(const QString& skinFolder, const QString& sheetPath, QTextStream& out,
                 QTextStream& err) {
    const SkinCheck check = checkSkin(skinFolder);
    for (const SkinFinding& finding : check.findings) {
        out << findingLine(finding) << '\n';
    }
    const QString summary = summaryLine(skinFolder, check);
    out << summary << '\n';
    // Flushed before the slower drawing starts, so the findings are out ahead of any message about
    // the sheet.
    out.flush();
    if (sheetPath.isEmpty() || check.configUnreadable) {
        return check.exitStatus();
    }
    // The skin is outside input and the sheet's name the user's: never written over the skin.
    const QString skinFile = sameFileAs(sheetPath, check.filesRead);
    // Decided before anything is drawn or opened. Status 3 takes the place of 0 or 1 here, though
    // the findings have been printed already.
    if (!skinFile.isEmpty()) {
        err << "moonrambler: --sheet " << printable(sheetPath) << " is a file of the skin ("
            << printable(skinFile) << "): nothing is written\n";
        return 3;
    }
    // Passing check.config draws the sheet from the same keys that were checked, even if
    // Config.ini has changed on disk meanwhile.
    const QImage sheet =
        drawContactSheet(SkinFolders::forSkinFolder(skinFolder), summary, &check.config).image;
    const QString failure = writeSheetFile(sheet, sheetPath);
    if (!failure.isEmpty()) {
        err << "moonrambler: cannot write the contact sheet " << printable(sheetPath) << ": "
            << failure << '\n';
        return 3;
    }
    return check.exitStatus();
}

}  // namespace mr
