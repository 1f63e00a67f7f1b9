#pragma once
// The skin checker's look at a loaded skin: what the loader built, measured against what the
// face needs (sizes, places, clickable areas, digits, the colour key, the full-screen face, the
// manual pages). Nothing here reads Config.ini; the loader and the manual reader did that.

#include "core/lcd/lcd_model.h"
#include "skin/manual_settings.h"
#include "skin/skin_findings.h"
#include "skin/skin_loader.h"

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>
#include <array>

namespace mr {

// The records 1..84 as the loader read them (index 0 unused): whether each has its section in
// Config.ini, and the file its picture came from.
struct RecordsRead {
    std::array<bool, kSkinRecordCount + 1> present{};
    std::array<QString, kSkinRecordCount + 1> file;
    // The picture named did not load (an error already says so): nothing more about it.
    std::array<bool, kSkinRecordCount + 1> pictureFailed{};
};

// The mouse's areas over the drawn buttons: records 4, 6, 8, 9, 11, 13, 15 and 17.
bool isClickableRecord(int record);
// The number pictures 0..9, records 43..52, which the digit slots copy.
bool isDigitPictureRecord(int record);

// The 84 elements of a windowed load: face size, colour key and every record's element.
void checkElements(const LcdModel& lcd, const SkinOutcome& windowed, const RecordsRead& records,
                   SkinFindings& findings);

// The @2x..@4x variants beside each picture that loaded: each must be that multiple of the
// picture's size, and readable.
void checkVariants(const QList<SkinFindings::LoadedPicture>& pictures, SkinFindings& findings);

// The face placed by a full-screen load on a screen of the given size.
void checkFullScreenFace(const SkinOutcome& fullscreen, QSize face, QSize screen,
                         SkinFindings& findings);

// The sizes the Size menu offers for the windowed face: below 4x when a larger window would pass
// the largest client area or the budget on the pictures.
void checkZoom(const LcdModel& windowed, QSize face, qint64 pictureBudget, SkinFindings& findings);

// The eight manual pages: there, bitmaps, and of the manual window's size.
void checkManualPages(const ManualSettings& settings, SkinFindings& findings);

// $00BBGGRR, as Config.ini writes colours.
QString iniColorText(const QColor& color);

}  // namespace mr
