/*
 * Turns what a load of the skin ran into into messages, sent one of two ways: as findings when the
 * request carries a findings object, otherwise as a line on standard error. The standard error way
 * remembers its texts for the rest of the process, while findings are passed on at every call.
 */
#include "skin/load_notices.h"

#include "skin/picture_budget.h"

#include <QDebug>
#include <QSet>

namespace mr {

namespace {

// Said on the standard error once in a run, however often the skin is loaded again.
void sayOnce(const QString& text) {
    // The whole text is the key and the set is never emptied, so loading again with the same path
    // or the same pictures past the budget prints nothing more, while a change in either prints a
    // new line.
    static QSet<QString> said;
    if (!said.contains(text)) {
        said.insert(text);
        qWarning().noquote() << text;
    }
}

}  // namespace

void noteReading(const IniFile& ini, const SkinRequest& request) {
    const int capMib = static_cast<int>(IniFile::kMaxBytes / (1024 * 1024));
    if (ini.truncated()) {
        if (request.findings) {
            request.findings->add(SkinFinding{
                SkinFinding::Level::Error,
                0,
                request.configPath,
                {},
                QStringLiteral("larger than the %1 MiB the program reads: the rest is left out")
                    .arg(capMib)});
        } else {
            sayOnce(QStringLiteral("moonrambler: %1 is larger than %2 MiB: only its first %2 MiB "
                                   "are read")
                        .arg(request.configPath)
                        .arg(capMib));
        }
    }
    if (request.findings && !ini.textFault().isEmpty()) {
        request.findings->add(
            SkinFinding{SkinFinding::Level::Error, 0, request.configPath, {}, ini.textFault()});
    }
}

void tellOverBudget(const SkinOutcome& out, const SkinRequest& request) {
    if (out.overBudget.empty()) {
        return;
    }
    if (request.findings) {
        for (const auto& picture : out.overBudget) {
            request.findings->pictureOverBudget(picture);
        }
        return;
    }
    sayOnce(QStringLiteral("moonrambler: the skin's pictures: ") +
            overBudgetText(request.pictureBudget, out.overBudget));
}

}  // namespace mr
