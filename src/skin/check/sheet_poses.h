#pragma once
// The contact sheet's posing of the device: a handheld of its own with the skin loaded as the
// program loads it, driven on a virtual clock at a fixed time, and the frames it shows: the face
// as loaded, mode 0, the clock, a game with the hero at each post, and full screen on the
// checker's screen showing the clock. How the frames are laid out is contact_sheet's.

#include "core/lcd/lcd_model.h"
#include "skin/skin_folders.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <vector>

namespace mr {

class IniFile;

// The local time the clock frames show: 10:08 in the morning, 21 June.
inline constexpr int kSheetHour = 10;
inline constexpr int kSheetMinute = 8;

struct SheetPose {
    QImage image;
    QString label;
};

struct SheetPoses {
    // The windowed face: its client size, its frame before the device lights anything, and
    // where each of the 84 records stands on it.
    QSize face;
    QImage asLoaded;
    std::vector<Rect> records;
    // Windowed: mode 0, the clock, then game A with the hero at posts 1 to 4.
    std::vector<SheetPose> frames;
    // The full-screen presentation on the checker's screen, showing the clock.
    QImage fullScreen;
};

// The skin of folders; config is its Config.ini as already read, or none to read it.
SheetPoses poseSkin(const SkinFolders& folders, const IniFile* config = nullptr);

}  // namespace mr
