#pragma once
// The full-screen surroundings of the default skin: a night sky over the lunar horizon with the
// moon hanging in it, and the small title logo for a corner of the screen.

#include <QImage>
#include <QSize>

namespace mr::skin {

inline constexpr QSize kBackdropSize{1920, 1080};

// At scale 2, 3 or 4 the same picture is drawn at that multiple of its size.
QImage drawBackdrop(int scale = 1);
QImage drawLogo(int scale = 1);

}  // namespace mr::skin
