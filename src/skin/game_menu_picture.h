#pragma once
// The picture of the in-game menu's background, drawn by the program itself: a black title band
// with the menu symbol and "Game menu", over a translucent black panel for the menu rows.

#include "skin/qt_picture.h"

namespace mr {

inline constexpr int kGameMenuPictureWidth = 256;
inline constexpr int kGameMenuPictureHeight = 512;
inline constexpr int kGameMenuBandHeight = 32;
inline constexpr int kGameMenuSymbolWidth = 36;
inline constexpr int kGameMenuPanelAlpha = 204;

// Built once; needs a QGuiApplication for the title's font.
PictureHandle gameMenuPicture();

}  // namespace mr
