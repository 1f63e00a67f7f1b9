/*
 * Applies a skin's INI file to the LCD model and reports the window's size, colours, offset and
 * messages in a SkinOutcome. Gfx_Load_Skin() runs one SkinLoad: it finds the skin folder and face
 * size, takes the windowed or the fullscreen step, then loads the numbered image records. The mode
 * step must come before the records, because they are placed with the offset it computes. A
 * failure stops the run at once, and what was already set in the model stays. The game menu's
 * elements are placed afterwards in either case.
 */
#include "display/skin_loader.h"

#include <QFileInfo>

#include <algorithm>

#include "display/game_menu_picture.h"
#include "display/ini_file.h"
#include "display/picture_loader.h"

namespace mr {

// Position is meaning here: entry n - 1 is filled from section Image n, so Image1 is im_background
// and Image9 is btn_set_top. Reordering or inserting an entry would hand the later sections'
// pictures and positions to the wrong elements.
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

// One run of the loader; each step returns false when the load is abandoned.
class SkinLoad {
  public:
    SkinLoad(LcdModel& lcd, const SkinRequest& request, const IniFile& ini, SkinOutcome& out)
        : m_lcd(lcd), m_request(request), m_ini(ini), m_out(out) {}

    bool run() {
        // Folders are joined to file names by plain concatenation, so the resolved folder has to
        // end with a separator.
        m_skinDir = m_request.folders.resolveFolder(
            m_ini.readFolder(kCommon, u"SkinDir", QStringLiteral("Graphics\\Skin\\")));
        // The face's own size goes in first; the fullscreen step reads it back from the outcome
        // before replacing it with the screen's.
        setClientSize(usableClientSize(m_ini.readInteger(kCommon, u"GameWidth", 558),
                                       m_ini.readInteger(kCommon, u"GameHeight", 370)));
        if (!(m_request.fullscreen ? fullscreenStep() : windowedStep())) {
            return false;
        }
        for (int n = 1; n <= kSkinRecordCount; ++n) {
            if (!loadRecord(n, SkinElements[n - 1])) {
                return false;
            }
        }
        return true;
    }

  private:
    // The backdrop always covers the whole client area.
    void setClientSize(QSize size) {
        m_out.clientSize = size;
        m_lcd.setRect(El::im_backdrop, Rect{0, 0, size.width(), size.height()});
    }

    // m_section must already name the mode's section, since the key is looked up there. Text that
    // does not parse abandons the load instead of falling back to the default.
    bool readColor(const QString& key, const QString& defaultText, QColor& color) {
        const QString text = m_ini.readString(m_section, key, defaultText);
        if (!parseIniColor(text, color)) {
            fail(invalidIntegerMessage(text));
            return false;
        }
        return true;
    }

    // The model is touched only after a successful decode, so a broken file leaves the element's
    // earlier picture in place.
    bool loadInto(El element, const QString& path) {
        PictureLoad load = loadPicture(path);
        if (!load.picture) {
            fail(load.error);
            return false;
        }
        m_lcd.setPicture(element, std::move(load.picture));
        return true;
    }

    // This only records the failure; the caller must still return false so that run() stops.
    void fail(const QString& message) {
        m_out.messages << message;
        m_out.abandoned = true;
    }

    bool windowedStep() {
        m_section = kVideoMode;
        m_out.gameOffset = {0, 0};
        QColor key;
        if (!readColor(QStringLiteral("TranspColor"), QStringLiteral("$00ff00ff"), key)) {
            return false;
        }
        m_out.windowColor = key;
        m_out.colorKey = key;
        m_out.colorKeyOn = true;
        m_lcd.setVisible(El::im_backdrop, false);
        m_lcd.setVisible(El::im_backdrop_logo, false);
        return true;
    }

    bool fullscreenStep() {
        m_section = kFullscreen;
        const QString folder = m_request.folders.resolveFolder(
            m_ini.readFolder(kFullscreen, u"BackdropDir", QStringLiteral("Graphics\\Backdrops\\")));

        const QString backdrop = m_ini.readFileName(kFullscreen, u"BackdropFile", "nil");
        // A name that is unset or points to no file is passed over without a message; a file that
        // exists but cannot be decoded abandons the load.
        if (!isNoFile(backdrop) && QFileInfo(folder + backdrop).isFile()) {
            if (!loadInto(El::im_backdrop, folder + backdrop)) {
                return false;
            }
            // Only the low byte counts: 1 gives Stretch, while 256 masks to 0 and gives Center.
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

        const QSize screen(std::max(m_request.screenSize.width(), kMinClientSide),
                           std::max(m_request.screenSize.height(), kMinClientSide));
        // A copy of the face size, taken before setClientSize(screen) overwrites m_out.clientSize;
        // the offsets need both sizes at once.
        const QSize face = m_out.clientSize;
        m_out.gameOffset = {gameOffset(m_ini.readString(kFullscreen, u"GameOffsetX", "Center"),
                                       screen.width(), face.width()),
                            gameOffset(m_ini.readString(kFullscreen, u"GameOffsetY", "Center"),
                                       screen.height(), face.height())};
        setClientSize(screen);

        const QString logo = m_ini.readFileName(kFullscreen, u"LogoFile", "nil");
        if (!isNoFile(logo) && QFileInfo(folder + logo).isFile()) {
            if (!loadInto(El::im_backdrop_logo, folder + logo)) {
                return false;
            }
            const auto& element = m_lcd[El::im_backdrop_logo];
            const QSize size(element.picture->width(), element.picture->height());
            // The logo first takes its picture's size at its old corner; logoTopLeft() then gets
            // that corner as an input and yields the final place.
            m_lcd.setRect(El::im_backdrop_logo,
                          Rect{element.rect.left, element.rect.top, size.width(), size.height()});
            m_lcd.setVisible(El::im_backdrop_logo, true);
            const QPoint place =
                logoTopLeft(m_ini.readInteger(kFullscreen, u"LogoPosition", 1), screen, size,
                            QPoint(element.rect.left, element.rect.top));
            m_lcd.setRect(El::im_backdrop_logo,
                          Rect{place.x(), place.y(), size.width(), size.height()});
        }
        return true;
    }

    // Picture and position are independent: a record that names no file keeps the element's
    // present picture, yet its rect is still set. A named file that is missing gets the
    // placeholder and the load goes on, while one that exists but fails to decode ends it.
    bool loadRecord(int n, El element) {
        const QString section = QStringLiteral("Image%1").arg(n);
        const QString file = m_ini.readFileName(section, u"Filename", QString());
        if (!isNoFile(file)) {
            const QString path = m_skinDir + file;
            if (QFileInfo(path).isFile()) {
                if (!loadInto(element, path)) {
                    return false;
                }
            } else {
                m_lcd.setPicture(element, placeholderPicture());
            }
        }
        // Absent numbers count as 0. The offset is {0, 0} in windowed mode, so only fullscreen can
        // shift the face.
        m_lcd.setRect(
            element,
            skinRect(m_ini.readInteger(section, u"Left", 0), m_ini.readInteger(section, u"Top", 0),
                     m_ini.readInteger(section, u"Width", 0),
                     m_ini.readInteger(section, u"Height", 0), m_out.gameOffset));
        return true;
    }

    LcdModel& m_lcd;
    const SkinRequest& m_request;
    const IniFile& m_ini;
    SkinOutcome& m_out;
    QString m_skinDir;
    QString m_section;
};

// The in-game menu's two elements follow the mode on every load, even a failed one.
void placeGameMenu(LcdModel& lcd, bool fullscreen) {
    lcd.setPicture(El::btn_game_menu_background, gameMenuPicture());
    lcd.setRect(El::btn_game_menu_background, Rect{0, 0, 36, 32});
    lcd.setVisible(El::btn_game_menu_top, fullscreen);
    lcd.setVisible(El::btn_game_menu_background, fullscreen);
}

}  // namespace

SkinOutcome Gfx_Load_Skin(LcdModel& lcd, const SkinRequest& request) {
    SkinOutcome out;
    // This size stands when there is no configuration file; otherwise run() replaces it early on.
    out.clientSize = usableClientSize(558, 370);
    if (!QFileInfo(request.configPath).isFile()) {
        out.configFound = false;
        out.messages << kConfigMissingMessage;
    } else {
        const IniFile ini = IniFile::fromFile(request.configPath);
        // The result of run() is not needed, because fail() has already put the message and the
        // abandoned flag into out.
        SkinLoad(lcd, request, ini, out).run();
    }
    placeGameMenu(lcd, request.fullscreen);
    return out;
}

}  // namespace mr
