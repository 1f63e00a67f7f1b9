/*
 * Draws the face with QPainter, element by element in index order, so that later ones cover
 * earlier ones. paintFace does the drawing for both other routes: renderFace runs it over a whole
 * new frame, and paintFaceMasked runs it for each rectangle into an off-screen image, which
 * updates the mask before its key-coloured pixels are cleared and it is copied to the target.
 */
#include "display/face_painter.h"

#include "display/qt_picture.h"

namespace mr {

namespace {

QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.width, r.height); }

void paintElement(QPainter& painter, const ImageElement& element, const QRect& area) {
    const QtPicture* picture = qtPicture(element.picture);
    if (!element.visible || !picture || element.rect.isEmpty()) {
        return;
    }
    const QRect box = toQRect(element.rect);
    const QRect visible = box & area;
    if (visible.isEmpty()) {
        return;
    }
    const QImage& image = picture->imageFor(element.transparent);
    // This replaces the clip set by paintFace or the element before, so the limit to area has to
    // be part of visible already.
    painter.setClipRect(visible);
    switch (element.fit) {
        case PictureFit::TopLeft:
            painter.drawImage(box.topLeft(), image);
            break;
        case PictureFit::Center:
            // A picture 40 wide in a box 100 wide at 10 starts at 10 + 30 = 40; one 140 wide
            // starts at -10 and the clip trims both sides.
            painter.drawImage(QPoint(box.left() + (box.width() - image.width()) / 2,
                                     box.top() + (box.height() - image.height()) / 2),
                              image);
            break;
        case PictureFit::Stretch:
            painter.drawImage(box, image);
            break;
    }
}

}  // namespace

void paintFace(QPainter& painter, const LcdModel& lcd, const QColor& windowColor,
               const QRect& area) {
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, windowColor);
    for (std::size_t i = 0; i < kElementCount; ++i) {
        paintElement(painter, lcd[static_cast<El>(i)], area);
    }
    painter.restore();
}

bool paintFaceMasked(QPainter& painter, const LcdModel& lcd, const QColor& windowColor,
                     const QRegion& region, WindowMask& mask) {
    bool changed = false;
    for (const QRect& r : region) {
        QImage part(r.size(), QImage::Format_RGB32);
        if (part.isNull()) {
            continue;
        }
        QPainter partPainter(&part);
        // Face coordinates stay in use: for a rectangle at (30, 40), that point lands on the
        // image's (0, 0).
        partPainter.translate(-r.topLeft());
        paintFace(partPainter, lcd, windowColor, r);
        partPainter.end();
        // The mask must read the image before clearKeyColour turns the key pixels into 0.
        changed |= mask.update(part, r.topLeft());
        clearKeyColour(part, QColor::fromRgb(mask.key()));
        painter.save();
        // Source copies the transparent pixels too; the default mode would leave the old picture
        // showing through them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(r.topLeft(), part);
        painter.restore();
    }
    return changed;
}

void clearKeyColour(QImage& image, const QColor& key) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied &&
        image.format() != QImage::Format_ARGB32) {
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    // Opaque pixels are the same in both formats.
    const QRgb opaqueKey = key.rgb() | 0xff000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == opaqueKey) {
                line[x] = 0;
            }
        }
    }
}

QImage renderFace(const LcdModel& lcd, QSize size, const QColor& windowColor) {
    QImage frame(size, QImage::Format_RGB32);
    // An empty size or a failed allocation gives a null image, which no painter can draw on; the
    // caller receives it as it is.
    if (frame.isNull()) {
        return frame;
    }
    QPainter painter(&frame);
    paintFace(painter, lcd, windowColor, frame.rect());
    return frame;
}

}  // namespace mr
