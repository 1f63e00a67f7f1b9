#pragma once
// The skin loader: reads Config.ini and the skin's pictures into the LCD model and tells the
// main window what its client area, colour and colour key become. It runs at start-up and on
// every switch of the full-screen option, and keeps nothing between runs.

#include "core/lcd/lcd_model.h"
#include "skin/ini_file.h"
#include "skin/picture_budget.h"
#include "skin/presentation.h"
#include "skin/skin_findings.h"
#include "skin/skin_folders.h"

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

namespace mr {

struct SkinRequest {
    SkinRequest(QString config = {}, bool fullscreenMode = false, QSize screen = {},
                SkinFolders skinFolders = {})
        : configPath(std::move(config)),
          fullscreen(fullscreenMode),
          screenSize(screen),
          folders(std::move(skinFolders)) {}

    QString configPath;  // the Config.ini to read (SkinFolders::configPath() in the program)
    bool fullscreen = false;
    QSize screenSize;
    // Where the relative SkinDir and BackdropDir are found; left empty, as they are written.
    SkinFolders folders;
    // Told what the load does silently. A failure that abandons the load is reported and the
    // load goes on, so that one check names every fault; the program passes none.
    SkinFindings* findings = nullptr;
    // The Zoom setting (1..4, 0 fit): full screen places the face at the zoom it gives.
    int zoom = 1;
    // configPath as already read (readSkinConfig), for a caller that loads one file more than
    // once; none: the load reads it.
    const IniFile* config = nullptr;
    // What the skin's decoded pictures may take together; past it a record's picture shows the
    // placeholder (see picture_budget.h).
    qint64 pictureBudget = kPictureBudget;
};

struct SkinOutcome {
    bool configFound = true;  // false: missing or unreadable; show the message and end
    bool configRead = true;   // false: it is there but could not be read
    QSize clientSize;         // the window's client size to apply
    QColor windowColor = Qt::black;
    bool colorKeyOn = false;
    QColor colorKey;
    QPoint gameOffset;
    // The face in the skin's pixels (GameWidth x GameHeight) and, in full screen, the zoom it is
    // drawn at and the offsets as the skin writes them, for placing it again at another zoom.
    QSize faceSize;
    int zoom = 1;
    QString offsetX;
    QString offsetY;
    QStringList messages;  // modal messages to show, in order
    // Config.ini as read (empty when missing), for the other readers of the file at start-up:
    // the skin's keys only (readSkinConfig).
    IniFile config;
    // The pictures left undecoded because the budget was spent, in the order the load met them.
    std::vector<SkinFindings::LoadedPicture> overBudget;
    // A bad colour or a picture that could not be decoded stopped the load. Whatever was applied
    // before stays; the rest of the elements keep what they had; the colour key is on only if
    // the windowed step got as far as setting it; the menu elements still follow the mode.
    bool abandoned = false;
};

SkinOutcome Gfx_Load_Skin(LcdModel& lcd, const SkinRequest& request);

// Moves the 84 skin elements by an offset (the face placed anew at another zoom).
void moveSkinElements(LcdModel& lcd, QPoint by);

// The 84 elements in the order of the skin's records "Image1" to "Image84".
inline constexpr int kSkinRecordCount = 84;
extern const std::array<El, kSkinRecordCount> SkinElements;
// The element name of record 1..84 ("im_background" for record 1), as the skin's tools name it.
QString skinRecordName(int record);

inline const QString kConfigMissingMessage =
    QStringLiteral("Configuration file (Config.ini) not found. Please reinstall the game.");
inline QString configUnreadableMessage(const QString& reason) {
    return QStringLiteral(
               "Configuration file (Config.ini) cannot be read (%1). Please reinstall "
               "the game.")
        .arg(reason);
}

}  // namespace mr
