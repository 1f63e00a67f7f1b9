#pragma once
// The see-through part of the windowed face. Every pixel of the frame as drawn that shows exactly
// the colour key is left out of the window's shape, at every moment: each repaint hands over the
// rectangles it drew, and the shape is recomputed only there. The shape is kept in device pixels,
// so on a scaled desktop its edge is as fine as the pictures.

#include <QColor>
#include <QImage>
#include <QRegion>

namespace mr {

// The pixels of image that are neither exactly key nor fully transparent, as a region placed at
// origin.
QRegion shownRegion(const QImage& image, QRgb key, QPoint origin = {});

class WindowMask final {
  public:
    // Starts over from a whole frame (its top-left corner at 0, 0).
    void reset(const QImage& frame, QRgb key);
    // part shows the frame's pixels in the rectangle of its size at origin. True when the shape
    // changed.
    bool update(const QImage& part, QPoint origin);

    const QRegion& shown() const { return m_shown; }
    QRgb key() const { return m_key; }

  private:
    QRegion m_shown;
    QRgb m_key = 0;
};

}  // namespace mr
