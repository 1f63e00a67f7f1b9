/*
 * Reads a skin's Config.ini and puts its pictures, rectangles and visibility into the LCD model,
 * returning a SkinOutcome with what the window has to apply. Gfx_Load_Skin settles where the
 * configuration comes from, then one SkinLoad reads the face size, takes the windowed or the
 * full-screen step and walks the records. The mode step comes first because it sets the game
 * offset that shifts the record rectangles. The steps share the outcome and the current section
 * name, and a false return ends the load with whatever was applied so far. With a findings
 * collector, fail() returns true instead, so a check runs to the end. The menu elements are placed
 * on each way out.
 */
#include "skin/skin_loader.h"

#include "skin/game_menu_picture.h"
#include "skin/ini_file.h"
#include "skin/load_notices.h"
#include "skin/picture_budget.h"
#include "skin/picture_loader.h"
#include "skin/skin_config.h"
#include "skin/skin_findings.h"
#include "skin/zoom.h"

#include <algorithm>

namespace mr {

// The position in this table ties an element to its section: index n - 1 belongs to [Image n], so
// index 0 is read from [Image1] and index 2, btn_game_a_down, from [Image3]. Moving an entry would
// give its picture and place to another element.
const std::array<El, kSkinRecordCount> SkinElements = {
    El::im_background,        El::im_background_screen_top,
    El::btn_game_a_down,      El::btn_game_a_top,
    El::btn_game_b_down,      El::btn_game_b_top,
    El::btn_time_down,        El::btn_time_top,
    El::btn_set_top,          El::btn_1_nw_down,
    El::btn_1_nw_top,         El::btn_2_ne_down,
    El::btn_2_ne_top,         El::btn_3_sw_down,
    El::btn_3_sw_top,         El::btn_4_se_down,
    El::btn_4_se_top,         El::im_panel_game_a,
    El::im_panel_game_b,      El::im_panel_miss_01,
    El::im_panel_miss_02,     El::im_panel_miss_03,
    El::im_panel_miss_04,     El::im_panel_miss_05,
    El::im_panel_miss_06,     El::im_panel_miss_07,
    El::im_panel_miss_08,     El::im_panel_miss_09,
    El::im_panel_miss_10,     El::im_panel_digit_pos_1,
    El::im_panel_digit_pos_2, El::im_panel_digit_pos_3,
    El::im_panel_digit_pos_4, El::im_panel_time_colon,
    El::im_panel_time_am,     El::im_panel_time_pm,
    El::im_panel_time_1,      El::im_panel_time_2,
    El::im_panel_bell,        El::im_panel_alarm,
    El::im_panel_chrono,      El::im_panel_date,
    El::im_panel_number_0,    El::im_panel_number_1,
    El::im_panel_number_2,    El::im_panel_number_3,
    El::im_panel_number_4,    El::im_panel_number_5,
    El::im_panel_number_6,    El::im_panel_number_7,
    El::im_panel_number_8,    El::im_panel_number_9,
    El::im_hero_14,           El::im_obstacle_14,
    El::im_hero_17,           El::im_obstacle_17,
    El::im_hero_24,           El::im_obstacle_24,
    El::im_hero_27,           El::im_obstacle_27,
    El::im_item_11,           El::im_item_12,
    El::im_item_13,           El::im_item_14,
    El::im_item_15,           El::im_item_16,
    El::im_item_17,           El::im_item_18,
    El::im_item_19,           El::im_item_110,
    El::im_item_21,           El::im_item_22,
    El::im_item_23,           El::im_item_24,
    El::im_item_25,           El::im_item_26,
    El::im_item_27,           El::im_item_28,
    El::im_item_29,           El::im_item_210,
    El::im_miss_14,           El::im_miss_17,
    El::im_miss_24,           El::im_miss_27,
};

namespace {

const QString kCommon = QStringLiteral("Common");
const QString kFullscreen = QStringLiteral("Fullscreen");
const QString kVideoMode = QStringLiteral("VideoMode");
const QString kStopsHere = QStringLiteral("the program stops loading the skin here");

// Both parts go in through one arg() call, so a percent sign in the section is not taken for a
// place marker. "Common" and "GameWidth" give "[Common] GameWidth".
QString keySubject(QStringView section, QStringView key) {
    return QStringLiteral("[%1] %2").arg(section, key);
}

// One run of the loader; each step returns false when the load is abandoned.
class SkinLoad {
  public:
    // Only references are kept, so the model, the request, the ini file and the outcome must
    // outlive this object.
    SkinLoad(LcdModel& lcd, const SkinRequest& request, const IniFile& ini, SkinOutcome& out)
        : m_lcd(lcd), m_request(request), m_ini(ini), m_out(out) {}

    // Returns true when the last record has been read. In a check it can return true with
    // m_out.abandoned set, because fail() lets the load go on there.
    bool run() {
        m_skinDirAsWritten =
            m_ini.readFolder(kCommon, u"SkinDir", QStringLiteral("Graphics\\Skin\\"));
        // The resolved folder is the one files are opened from; the text as written is kept beside
        // it so that findings name the file the way the skin does.
        m_skinDir = m_request.folders.resolveFolder(m_skinDirAsWritten);
        const int width = m_ini.readInteger(kCommon, u"GameWidth", 558);
        const int height = m_ini.readInteger(kCommon, u"GameHeight", 370);
        const QSize client = usableClientSize(width, height);
        // The value read is compared with the side actually used, so a finding appears only when
        // usableClientSize changed it.
        noteClamp(0, keySubject(kCommon, u"GameWidth"), width, client.width(), kMinClientSide,
                  kMaxClientSide);
        noteClamp(0, keySubject(kCommon, u"GameHeight"), height, client.height(), kMinClientSide,
                  kMaxClientSide);
        setClientSize(client);
        // The face size has to be saved before the mode step, because full screen replaces
        // clientSize with the size of the screen.
        m_out.faceSize = m_out.clientSize;
        if (!(m_request.fullscreen ? fullscreenStep() : windowedStep())) {
            return false;
        }
        // Records count from 1 and the table from 0. The first record that gives up ends the loop,
        // and later elements keep what they had.
        for (int n = 1; n <= kSkinRecordCount; ++n) {
            if (!loadRecord(n, SkinElements[n - 1])) {
                return false;
            }
        }
        return true;
    }

  private:
    // Does nothing without a collector, so callers may report freely; the texts they pass are
    // built either way.
    void note(SkinFinding::Level level, int record, const QString& subject, const QString& file,
              const QString& text) {
        if (m_request.findings) {
            m_request.findings->add(SkinFinding{level, record, subject, file, text});
        }
    }

    // The collector is tested here as well as in note(), which spares the formatting when nobody
    // listens. Asked -5, used 0, low 0 and high 100 give "-5 is outside 0..100: 0 is used".
    void noteClamp(int record, const QString& subject, int asked, int used, int low, int high) {
        if (m_request.findings && asked != used) {
            note(SkinFinding::Level::Warning, record, subject, {},
                 QStringLiteral("%1 is outside %2..%3: %4 is used")
                     .arg(asked)
                     .arg(low)
                     .arg(high)
                     .arg(used));
        }
    }

    // The load stops here in the program; a check notes it and goes on.
    bool fail(const QString& message, int record, const QString& subject, const QString& file) {
        // The message and the abandoned flag are set in a check too, although the load then goes
        // on. Callers pass the result up unchanged: false unwinds the whole load, true continues
        // with the next step.
        m_out.messages << message;
        m_out.abandoned = true;
        note(SkinFinding::Level::Error, record, subject, file,
             message + QStringLiteral(": ") + kStopsHere);
        return m_request.findings != nullptr;
    }

    // The backdrop always covers the whole client area.
    void setClientSize(QSize size) {
        // Full screen calls this twice, first with the face size and later with the screen size,
        // and the backdrop's rectangle follows both times.
        m_out.clientSize = size;
        m_lcd.setRect(El::im_backdrop, Rect{0, 0, size.width(), size.height()});
    }

    // Reads from m_section, which the mode step must have set. Text that does not parse still
    // leaves the default in color, so a check that carries on after fail() works with a defined
    // value.
    bool readColor(const QString& key, const QString& defaultText, QColor& color) {
        const QString text = m_ini.readString(m_section, key, defaultText);
        if (parseIniColor(text, color)) {
            return true;
        }
        parseIniColor(defaultText, color);
        return fail(invalidIntegerMessage(text), 0, keySubject(m_section, key), {});
    }

    // A picture that does not load abandons the load; a check leaves the element as it was. A
    // record's picture refused before decoding, or past the budget, gives the placeholder and
    // the load goes on; the backdrop or the logo is then left out (a red square over the whole
    // screen would help no one). shown says whether the element got the picture.
    bool loadInto(El element, const QString& path, int record, const QString& subject,
                  const QString& fileAsWritten, bool* shown = nullptr) {
        // What the model will hold besides this element's picture, which the new one replaces.
        const qint64 allowed = m_request.pictureBudget - heldPictureBytes(m_lcd, element);
        // Told before decoding, so a file that then fails to load is reported as read too.
        if (m_request.findings) {
            m_request.findings->fileRead(path);
        }
        PictureLoad load = loadPicture(path, allowed);
        // Records are numbered from 1; the backdrop and the logo pass 0.
        const bool isRecord = record > 0;
        // Settled before the switch, so that each way out has filled it in, and while load still
        // holds the picture that is moved away at the end.
        if (shown) {
            *shown = load.picture != nullptr;
        }
        // Only an undecodable picture can stop the load. A refused or over-budget one returns
        // true, and the caller has to look at shown to learn whether the element got its picture.
        switch (load.failure) {
            case PictureFailure::None:
                break;
            case PictureFailure::Undecodable:
                return fail(load.error, record, subject, fileAsWritten);
            case PictureFailure::Refused:
                note(SkinFinding::Level::Error, record, subject, fileAsWritten,
                     load.reason + (isRecord ? QStringLiteral(": the red placeholder shows")
                                             : QStringLiteral(": refused, it shows nothing")));
                // Both cases end in the same placeholder handling. The test on load.failure below
                // keeps refused pictures out of the over-budget list.
                [[fallthrough]];
            case PictureFailure::OverBudget:
                if (load.failure == PictureFailure::OverBudget) {
                    // No finding is added here: the picture is only listed, and tellOverBudget
                    // gets the complete list once the run is over.
                    m_out.overBudget.push_back({record, subject, fileAsWritten, path});
                }
                if (isRecord) {
                    m_lcd.setPicture(element, placeholderPicture());
                }
                return true;
        }
        // Only a picture that was really decoded gets here, so pictureLoaded is not told of
        // placeholders.
        m_lcd.setPicture(element, std::move(load.picture));
        if (m_request.findings) {
            m_request.findings->pictureLoaded({record, subject, fileAsWritten, path});
        }
        return true;
    }

    // The face sits at the window's origin, and one colour serves as both the window's fill and
    // the colour key, so places that no element paints are keyed out as well.
    bool windowedStep() {
        m_section = kVideoMode;
        m_out.gameOffset = {0, 0};
        QColor key;
        // A bad colour leaves before anything below is applied: the colour key stays off and the
        // backdrop and logo keep their visibility.
        if (!readColor(QStringLiteral("TranspColor"), QStringLiteral("$00ff00ff"), key)) {
            return false;
        }
        m_out.windowColor = key;
        m_out.colorKey = key;
        m_out.colorKeyOn = true;
        // A full-screen load may have made these two visible in the same model, so the windowed
        // step has to hide them explicitly.
        m_lcd.setVisible(El::im_backdrop, false);
        m_lcd.setVisible(El::im_backdrop_logo, false);
        return true;
    }

    // A backdrop or logo picture that is named and there; a named one that is missing, or is
    // no regular file, is noted.
    bool namedFileExists(const QString& key, const QString& folderAsWritten, const QString& folder,
                         const QString& name, const QString& nothing) {
        // A name that stands for no file is a legal choice and passes without a finding.
        if (isNoFile(name)) {
            return false;
        }
        // The folder and the name are joined as they are, so the folder must bring its own closing
        // separator, as the default "Graphics\Backdrops\" does. The parameter nothing ends the
        // finding: "not found: no logo shows".
        switch (fileKind(folder + name)) {
            case FileKind::Regular:
                return true;
            case FileKind::Missing:
                note(SkinFinding::Level::Warning, 0, keySubject(kFullscreen, key),
                     folderAsWritten + name, QStringLiteral("not found: ") + nothing);
                break;
            case FileKind::Other:
                note(SkinFinding::Level::Warning, 0, keySubject(kFullscreen, key),
                     folderAsWritten + name, QStringLiteral("not a regular file: ") + nothing);
                break;
        }
        return false;
    }

    // The order matters: the face is placed using the client size that run() set, and only then
    // does the client area become the screen. The logo comes last because it is placed against the
    // screen. Leaving early on a bad colour therefore keeps the client size of the face.
    bool fullscreenStep() {
        m_section = kFullscreen;
        const QString folderAsWritten =
            m_ini.readFolder(kFullscreen, u"BackdropDir", QStringLiteral("Graphics\\Backdrops\\"));
        const QString folder = m_request.folders.resolveFolder(folderAsWritten);

        const QString backdrop = m_ini.readFileName(kFullscreen, u"BackdropFile", "nil");
        bool backdropShown = false;
        // The file is opened only if it is there, so a missing backdrop does not stop the load;
        // only loadInto returning false does.
        if (namedFileExists(QStringLiteral("BackdropFile"), folderAsWritten, folder, backdrop,
                            QStringLiteral("no backdrop shows")) &&
            !loadInto(El::im_backdrop, folder + backdrop, 0,
                      keySubject(kFullscreen, u"BackdropFile"), folderAsWritten + backdrop,
                      &backdropShown)) {
            return false;
        }
        // Without a new picture, the fit and the visibility stay as they were.
        if (backdropShown) {
            // Only the low byte of the number counts: 1 and 257 stretch, while 0 and 256 centre
            // the picture.
            const bool stretch =
                (m_ini.readInteger(kFullscreen, u"BackdropStretch", 0) & 0xFF) != 0;
            m_lcd.setFit(El::im_backdrop, stretch ? PictureFit::Stretch : PictureFit::Center);
            m_lcd.setVisible(El::im_backdrop, true);
        }

        QColor background;
        if (!readColor(QStringLiteral("BgColor"), QStringLiteral("$00000000"), background)) {
            return false;
        }
        m_out.windowColor = background;
        m_out.colorKeyOn = false;

        // A request built without a screen size holds -1 x -1; raising both sides to the minimum
        // still gives a usable client area.
        const QSize screen(std::max(m_request.screenSize.width(), kMinClientSide),
                           std::max(m_request.screenSize.height(), kMinClientSide));
        // The face at its zoom: the chosen one, or the largest that fits the screen.
        const QSize face = m_out.clientSize;
        // The offsets are kept as text rather than numbers, since "Center" has to be worked out
        // again when the size of the face changes with the zoom.
        m_out.offsetX = offsetText(u"GameOffsetX");
        m_out.offsetY = offsetText(u"GameOffsetY");
        const ZoomPlace place =
            fullscreenPlace(m_request.zoom, face, screen, m_out.offsetX, m_out.offsetY);
        m_out.zoom = place.zoom;
        // loadRecord adds this origin to the records' places, so it must be set before the first
        // record is read.
        m_out.gameOffset = place.faceOrigin;
        // From here on clientSize means the screen, and the size of the face is found only in
        // faceSize.
        setClientSize(screen);

        const QString logo = m_ini.readFileName(kFullscreen, u"LogoFile", "nil");
        if (namedFileExists(QStringLiteral("LogoFile"), folderAsWritten, folder, logo,
                            QStringLiteral("no logo shows"))) {
            bool logoShown = false;
            if (!loadInto(El::im_backdrop_logo, folder + logo, 0,
                          keySubject(kFullscreen, u"LogoFile"), folderAsWritten + logo,
                          &logoShown)) {
                return false;
            }
            if (!logoShown) {
                return true;  // refused, or a check went on past a logo that did not load
            }
            // The logo's size comes from its picture, which is why the element is read only after
            // loadInto has reported the picture as shown.
            const auto& element = m_lcd[El::im_backdrop_logo];
            const QSize size(element.picture->width(), element.picture->height());
            m_lcd.setRect(El::im_backdrop_logo,
                          Rect{element.rect.left, element.rect.top, size.width(), size.height()});
            m_lcd.setVisible(El::im_backdrop_logo, true);
            const int position = m_ini.readInteger(kFullscreen, u"LogoPosition", 1);
            if (position < 0 || position > 3) {
                note(SkinFinding::Level::Warning, 0, keySubject(kFullscreen, u"LogoPosition"), {},
                     QStringLiteral("%1 is no corner (0 to 3): the logo stays where it was, at "
                                    "the top left at first")
                         .arg(position));
            }
            // The current place is passed along as the one to keep when the position names no
            // corner. The setRect above left it unchanged, so reading it again here is still
            // right.
            const QPoint place =
                logoTopLeft(position, screen, size, QPoint(element.rect.left, element.rect.top));
            m_lcd.setRect(El::im_backdrop_logo,
                          Rect{place.x(), place.y(), size.width(), size.height()});
        }
        return true;
    }

    // An offset that is neither a number nor "Center" centres the face too, which may surprise.
    QString offsetText(QStringView key) {
        // The number is parsed only to decide whether to warn. The text is returned unchanged, and
        // fullscreenPlace hands it to gameOffset, which makes the offset from it.
        const QString text = m_ini.readString(kFullscreen, key, QStringLiteral("Center"));
        int number = 0;
        if (!parseIniInteger(text, number) && text.compare(u"Center", Qt::CaseInsensitive) != 0) {
            note(SkinFinding::Level::Warning, 0, keySubject(kFullscreen, key), {},
                 QStringLiteral("'%1' is neither a number nor Center: the face is centred")
                     .arg(text));
        }
        return text;
    }

    // Returns false only when loadInto does, and the record's rectangle is then not set. A missing
    // section is no failure: its keys read as their defaults, so the picture stays and the
    // rectangle has no size.
    bool loadRecord(int n, El element) {
        const QString section = QStringLiteral("Image%1").arg(n);
        const QString name = skinRecordName(n);
        if (!m_ini.hasSection(section)) {
            note(SkinFinding::Level::Warning, n, name, {},
                 QStringLiteral("no section [%1]: the element sits at the face's top-left corner "
                                "with no size")
                     .arg(section));
        }
        const QString file = m_ini.readFileName(section, u"Filename", QString());
        if (m_request.findings) {
            m_request.findings->recordRead(n, m_ini.hasSection(section),
                                           isNoFile(file) ? QString() : m_skinDirAsWritten + file);
        }
        // A record without a file name keeps the picture the element already has; only its
        // rectangle is set.
        if (!isNoFile(file)) {
            const QString path = m_skinDir + file;
            const FileKind kind = fileKind(path);
            if (kind == FileKind::Regular) {
                if (!loadInto(element, path, n, name, m_skinDirAsWritten + file)) {
                    return false;
                }
            } else {
                // A file that is missing or not regular gets the placeholder and the load goes on,
                // unlike one that exists but cannot be decoded, which goes through fail().
                m_lcd.setPicture(element, placeholderPicture());
                note(SkinFinding::Level::Error, n, name, m_skinDirAsWritten + file,
                     kind == FileKind::Missing
                         ? QStringLiteral("not found: the red placeholder shows")
                         : QStringLiteral("not a regular file: the red placeholder shows"));
            }
        }
        const int left = m_ini.readInteger(section, u"Left", 0);
        const int top = m_ini.readInteger(section, u"Top", 0);
        const int width = m_ini.readInteger(section, u"Width", 0);
        const int height = m_ini.readInteger(section, u"Height", 0);
        const Rect rect = skinRect(left, top, width, height, m_out.gameOffset);
        // What the record itself asks beyond the bounds; the full-screen offsets have their own
        // say in the skin checker.
        const Rect own = skinRect(left, top, width, height, {0, 0});
        // Left and Top are compared with the place before the offset. With Left 10 and an offset
        // of 100, the shifted place would look like a clamp that did not happen.
        noteClamp(n, name + QStringLiteral(" Left"), left, own.left, -kMaxPlace, kMaxPlace);
        noteClamp(n, name + QStringLiteral(" Top"), top, own.top, -kMaxPlace, kMaxPlace);
        noteClamp(n, name + QStringLiteral(" Width"), width, rect.width, 0, kMaxPlace);
        noteClamp(n, name + QStringLiteral(" Height"), height, rect.height, 0, kMaxPlace);
        m_lcd.setRect(element, rect);
        return true;
    }

    LcdModel& m_lcd;
    const SkinRequest& m_request;
    const IniFile& m_ini;
    SkinOutcome& m_out;
    // Used only in the texts of findings; files are opened through m_skinDir.
    QString m_skinDirAsWritten;
    QString m_skinDir;
    // The section readColor reads from and names in its findings. It is empty until the mode step
    // sets it.
    QString m_section;
};

// The element or "[Section] Key" a value belongs to, and its record (0 outside the records).
void noteFallback(SkinFindings& findings, QStringView section, QStringView key, const QString& text,
                  int defaultValue) {
    int record = 0;
    QString subject = keySubject(section, key);
    // The prefix test guarantees the five characters that sliced() skips. "Image1" with key "Left"
    // gives record 1 and "im_background Left", while "ImageX" gives record 0 and keeps the
    // bracketed subject.
    if (section.startsWith(u"Image")) {
        record = section.sliced(5).toInt();
        if (record >= 1 && record <= kSkinRecordCount) {
            subject = skinRecordName(record) + u' ' + key.toString();
        }
    }
    findings.add(SkinFinding{
        SkinFinding::Level::Error,
        record,
        subject,
        {},
        invalidIntegerMessage(text) + QStringLiteral(": %1 is used").arg(defaultValue)});
}

// The in-game menu's two elements follow the mode on every load, even a failed one.
void placeGameMenu(LcdModel& lcd, bool fullscreen) {
    // Only full screen shows the menu symbol; its picture (drawn text, so the fonts) waits for it.
    if (fullscreen) {
        lcd.setPicture(El::btn_game_menu_background, gameMenuPicture());
    }
    // The rectangle and both visibilities are set in either mode, so going back to a window hides
    // the symbol again.
    lcd.setRect(El::btn_game_menu_background, Rect{0, 0, 36, 32});
    lcd.setVisible(El::btn_game_menu_top, fullscreen);
    lcd.setVisible(El::btn_game_menu_background, fullscreen);
}

}  // namespace

// The record must lie in 1..84, since it is used as an index without a check. The length is passed
// along because a string_view need not end in a zero.
QString skinRecordName(int record) {
    const std::string_view name = elementName(SkinElements[static_cast<std::size_t>(record - 1)]);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The offset is relative to where the elements are now: going from origin 100 to 60 takes -40, not
// 60. The backdrop, the logo and the menu elements are not in the table and stay where they are.
void moveSkinElements(LcdModel& lcd, QPoint by) {
    if (by.isNull()) {
        return;
    }
    for (const El e : SkinElements) {
        const Rect& r = lcd[e].rect;
        lcd.setRect(e, skinRect(r.left, r.top, r.width, r.height, by));
    }
}

SkinOutcome Gfx_Load_Skin(LcdModel& lcd, const SkinRequest& request) {
    SkinOutcome out;
    // Set up front so that the paths which return without a run still hand back a usable size; 558
    // and 370 are also the defaults for GameWidth and GameHeight.
    out.clientSize = usableClientSize(558, 370);
    SkinFindings* findings = request.findings;
    out.faceSize = out.clientSize;
    // A configuration handed over ready-made counts as found, without looking at the disk.
    const FileKind configKind = request.config ? FileKind::Regular : fileKind(request.configPath);
    if (configKind != FileKind::Regular) {
        out.configFound = false;
        out.messages << kConfigMissingMessage;
        if (findings) {
            findings->add(SkinFinding{SkinFinding::Level::Error,
                                      0,
                                      request.configPath,
                                      {},
                                      configKind == FileKind::Missing
                                          ? QStringLiteral("not found")
                                          : QStringLiteral("not a regular file")});
        }
    } else {
        QString error;
        // Works on a copy, because an observer may be attached below and the caller's
        // configuration must stay untouched. With a ready-made one, error stays empty and the next
        // branch is not taken.
        IniFile ini = request.config ? *request.config : readSkinConfig(request.configPath, &error);
        if (!error.isEmpty()) {
            // Every key would read as its default: an empty face that says nothing is worse
            // than the missing file's message and end.
            out.configRead = false;
            // Cleared together with configRead, so a caller that tests only configFound also shows
            // the message and ends.
            out.configFound = false;
            out.messages << configUnreadableMessage(error);
            if (findings) {
                findings->add(SkinFinding{SkinFinding::Level::Error,
                                          0,
                                          request.configPath,
                                          {},
                                          QStringLiteral("cannot be read: %1").arg(error)});
            }
            // This path returns early, so the menu has to be placed here as well.
            placeGameMenu(lcd, request.fullscreen);
            return out;
        }
        if (!request.config) {
            noteReading(ini, request);
        }
        // Copied before the observer is attached: the outcome may outlive the findings, and its
        // copy must not carry a callback that points at them.
        out.config = ini;
        if (findings) {
            ini.setFallbackObserver([findings](QStringView section, QStringView key,
                                               const QString& text, int defaultValue) {
                noteFallback(*findings, section, key, text, defaultValue);
            });
        }
        // The result is not needed here, since out.abandoned and out.messages already tell how the
        // run ended.
        SkinLoad(lcd, request, ini, out).run();
        tellOverBudget(out, request);
    }
    placeGameMenu(lcd, request.fullscreen);
    return out;
}

}  // namespace mr
