#pragma once
// The picture of the handheld's face: the body, the printed plate, the screen frame, the bare LCD
// with the ghosts of its segments, and the buttons, plus the glass sheen laid over the LCD.

#include "skin_geometry.h"

#include <QImage>
#include <vector>

namespace mr::skin {

// The whole face, 558 x 370, see-through outside the body. With buttonsPressed every button is
// drawn held down; the pressed pictures are cut from that version. At scale 2, 3 or 4 the same
// drawing at that multiple of the size.
QImage drawFace(const std::vector<SkinRecord>& records, bool buttonsPressed, int scale = 1);

// The cover over the LCD: almost clear glass with a faint sheen, the size of the LCD.
QImage drawScreenCover(int scale = 1);

}  // namespace mr::skin
