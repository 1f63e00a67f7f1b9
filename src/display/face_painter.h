#pragma once
// Paints the LCD model: the window colour, then every visible element in stacking order, each
// picture at its own size from the element's top-left corner and clipped to the element (or
// centred or stretched as the element's fit says).

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "display/lcd/lcd_model.h"
#include "display/window_mask.h"

namespace mr {

// Paints the part of the face that lies in area; the painter may carry a clip of its own.
void paintFace(QPainter& painter, const LcdModel& lcd, const QColor& windowColor,
               const QRect& area);

// Paints each rectangle of region off screen first and hands it to the mask, then onto painter
// with every pixel in the key colour fully transparent: the window's shape follows exactly what
// was drawn, and where a shape is not seen (Wayland, or XWayland's compositing) the translucent
// window shows the desktop there all the same. True when the shape changed.
bool paintFaceMasked(QPainter& painter, const LcdModel& lcd, const QColor& windowColor,
                     const QRegion& region, WindowMask& mask);

// Makes every opaque pixel in exactly the key colour fully transparent (an image without alpha
// gains it).
void clearKeyColour(QImage& image, const QColor& key);

// One whole frame of the given size.
QImage renderFace(const LcdModel& lcd, QSize size, const QColor& windowColor);

}  // namespace mr
