#pragma once
// The about window's picture: a crescent moon over a starry sky with the handheld below it, drawn
// in code at 116 x 160 so the program carries no picture file for it.

#include <QImage>

namespace mr {

inline constexpr int kAboutPortraitWidth = 116;
inline constexpr int kAboutPortraitHeight = 160;

QImage drawAboutPortrait();

}  // namespace mr
