#pragma once
// The manual window's six 16 x 14 button pictures (close, previous page, next page; each normal and
// pressed), built pixel for pixel from a colour table and three glyph tables, so the window needs
// no picture files for its own controls.

#include <QImage>

namespace mr {

enum class ManualButton { Close, Left, Right };

inline constexpr int kManualButtonWidth = 16;
inline constexpr int kManualButtonHeight = 14;

// The normal (raised) picture or the pressed (sunken) one, whose glyph sits one pixel lower right.
QImage manualButtonPicture(ManualButton button, bool pressed);

}  // namespace mr
