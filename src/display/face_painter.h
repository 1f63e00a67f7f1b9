#pragma once
// Paints the LCD model: the window colour, then every visible element in stacking order, each
// picture at its own size from the element's top-left corner and clipped to the element (or
// centred or stretched as the element's fit says).

#include <QBitmap>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "display/lcd/lcd_model.h"

namespace mr {

// Paints the part of the face that lies in area; the painter may carry a clip of its own.
void paintFace(QPainter& painter, const LcdModel& lcd, const QColor& windowColor,
               const QRect& area);

// One whole frame of the given size.
QImage renderFace(const LcdModel& lcd, QSize size, const QColor& windowColor);

// The window mask for a colour key: every pixel of the frame in exactly that colour is left out.
QBitmap colorKeyMask(const QImage& frame, const QColor& key);

}  // namespace mr
