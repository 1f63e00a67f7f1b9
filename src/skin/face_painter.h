#pragma once
// Paints the LCD model: the window colour, then every visible element in stacking order, each
// picture at its own size from the element's top-left corner and clipped to the element (or
// centred or stretched as the element's fit says). At a scale, each picture comes from the
// variant that suits it and is drawn into the element's rectangle at that scale: untouched where
// the variant is exactly the size, nearest-neighbour at whole ratios, smooth at fractional ones.

#include "core/lcd/lcd_model.h"
#include "skin/window_mask.h"
#include "skin/zoom.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>

namespace mr {

// Paints the part of the window that lies in area (logical pixels); the painter may carry a clip
// of its own, and its device the scale's device pixel ratio.
void paintFace(QPainter& painter, const LcdModel& lcd, const FaceScale& scale,
               const QColor& windowColor, const QRect& area);
inline void paintFace(QPainter& painter, const LcdModel& lcd, const QColor& windowColor,
                      const QRect& area) {
    paintFace(painter, lcd, FaceScale(), windowColor, area);
}

// Paints each rectangle of region off screen first and hands its device pixels to the mask, then
// onto painter with every see-through pixel fully transparent: the window's shape follows
// exactly what was drawn, and where a shape is not seen (Wayland, or XWayland's compositing) the
// translucent window shows the desktop there all the same. windowColor is the key. At the normal
// scale the frame is exactly paintFace's with the key colour cleared; scaled, every pixel is
// either a picture's own colour or see-through. True when the shape changed.
bool paintFaceMasked(QPainter& painter, const LcdModel& lcd, const FaceScale& scale,
                     const QColor& windowColor, const QRegion& region, WindowMask& mask);
inline bool paintFaceMasked(QPainter& painter, const LcdModel& lcd, const QColor& windowColor,
                            const QRegion& region, WindowMask& mask) {
    return paintFaceMasked(painter, lcd, FaceScale(), windowColor, region, mask);
}

// One whole frame of a window of the given logical size, in device pixels (the image's device
// pixel ratio is the scale's). keyed: the window colour is a see-through key, and the frame is the
// one the masked paint draws, transparent where it is see-through.
QImage renderFace(const LcdModel& lcd, const FaceScale& scale, QSize size,
                  const QColor& windowColor, bool keyed = false);
inline QImage renderFace(const LcdModel& lcd, QSize size, const QColor& windowColor) {
    return renderFace(lcd, FaceScale(), size, windowColor);
}

// The device pixels that logical rectangle covers at a device pixel ratio.
QRect devicePixels(const QRect& logical, double devicePixelRatio);

// Gets every picture of the model ready for the scale: the variants it needs are loaded, the
// others let go.
void preparePictures(const LcdModel& lcd, const FaceScale& scale);

}  // namespace mr
