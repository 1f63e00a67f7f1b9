#include "skin/face_painter.h"

#include "skin/qt_picture.h"

#include <cmath>

namespace mr {

namespace {

bool isWhole(double ratio) { return std::abs(ratio - std::round(ratio)) < 1e-9; }

void paintElement(QPainter& painter, const FaceScale& scale, El e, const ImageElement& element,
                  const QRect& area) {
    const QtPicture* picture = qtPicture(element.picture);
    if (!element.visible || !picture || element.rect.isEmpty()) {
        return;
    }
    const QRect box = scale.toWindow(e, element.rect);
    const QRect visible = box & area;
    if (visible.isEmpty()) {
        return;
    }
    const double pictureScale = scale.pictureScale(e);
    const QtPicture::Pixels pixels = picture->pixelsFor(element.transparent, pictureScale);
    const QImage& image = pixels.image;
    painter.setClipRect(visible);
    if (pictureScale == 1.0) {
        switch (element.fit) {
            case PictureFit::TopLeft:
                painter.drawImage(box.topLeft(), image);
                break;
            case PictureFit::Center:
                painter.drawImage(QPoint(box.left() + (box.width() - image.width()) / 2,
                                         box.top() + (box.height() - image.height()) / 2),
                                  image);
                break;
            case PictureFit::Stretch:
                painter.drawImage(box, image);
                break;
        }
        return;
    }
    // The picture's own size at the zoom, in logical pixels, whichever variant fills it.
    const int zoom = growsWithFace(e) ? scale.zoom() : 1;
    const QSize own(picture->width() * zoom, picture->height() * zoom);
    QRect target;
    switch (element.fit) {
        case PictureFit::TopLeft:
            target = QRect(box.topLeft(), own);
            break;
        case PictureFit::Center:
            target = QRect(QPoint(box.left() + (box.width() - own.width()) / 2,
                                  box.top() + (box.height() - own.height()) / 2),
                           own);
            break;
        case PictureFit::Stretch:
            target = box;
            break;
    }
    // Crisp blocks at whole ratios (an LCD seen close), smooth in between.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !isWhole(pictureScale / pixels.scale));
    painter.drawImage(QRectF(target), image, QRectF(image.rect()));
}

}  // namespace

void paintFace(QPainter& painter, const LcdModel& lcd, const FaceScale& scale,
               const QColor& windowColor, const QRect& area) {
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, windowColor);
    for (std::size_t i = 0; i < kElementCount; ++i) {
        const auto e = static_cast<El>(i);
        paintElement(painter, scale, e, lcd[e], area);
    }
    painter.restore();
}

QRect devicePixels(const QRect& logical, double devicePixelRatio) {
    if (devicePixelRatio == 1.0) {
        return logical;
    }
    return QRectF(logical.x() * devicePixelRatio, logical.y() * devicePixelRatio,
                  logical.width() * devicePixelRatio, logical.height() * devicePixelRatio)
        .toAlignedRect();
}

namespace {

// A frame part for a window whose key colour is see-through: every pixel either opaque or fully
// transparent, transparent exactly where the window is see-through. At the normal scale it is
// painted as anywhere else and the key colour's pixels are cleared. Scaled, the pictures' edges
// are smoothed or blocky against nothing rather than against the key colour: the part is painted
// over transparency, and a pixel shows its own colour where it is at least half covered and is
// see-through where it is not, so that no pixel half in the key colour stands along the edge.
QImage seeThroughPart(const LcdModel& lcd, const FaceScale& scale, const QColor& key,
                      const QRect& device) {
    const double dpr = scale.devicePixelRatio();
    const bool plain = scale.zoom() == 1 && dpr == 1.0;
    QImage part(device.size(), plain ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (part.isNull()) {
        return part;
    }
    part.setDevicePixelRatio(dpr);
    if (!plain) {
        part.fill(Qt::transparent);
    }
    const QPointF origin = QPointF(device.topLeft()) / dpr;
    {
        QPainter painter(&part);
        painter.translate(-origin);
        const QRect area = QRectF(origin, QSizeF(device.size()) / dpr).toAlignedRect();
        paintFace(painter, lcd, scale, plain ? key : QColor(Qt::transparent), area);
    }
    // Opaque pixels read the same as RGB32 and as premultiplied ARGB32.
    part.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb keyPixel = key.rgb() | 0xff000000u;
    const int width = part.width();
    const int height = part.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb p = line[x];
            if (!plain && p < 0xff000000u) {
                p = qAlpha(p) >= 128 ? (qUnpremultiply(p) | 0xff000000u) : 0;
            }
            line[x] = p == keyPixel ? 0 : p;
        }
    }
    return part;
}

}  // namespace

bool paintFaceMasked(QPainter& painter, const LcdModel& lcd, const FaceScale& scale,
                     const QColor& windowColor, const QRegion& region, WindowMask& mask) {
    const double dpr = scale.devicePixelRatio();
    bool changed = false;
    for (const QRect& r : region) {
        const QRect device = devicePixels(r, dpr);
        const QImage part = seeThroughPart(lcd, scale, windowColor, device);
        if (part.isNull()) {
            continue;
        }
        // Each part lands on exactly the device pixels it was drawn for, its see-through pixels
        // transparent.
        changed |= mask.update(part, device.topLeft());
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(device.topLeft()) / dpr, part);
        painter.restore();
    }
    return changed;
}

QImage renderFace(const LcdModel& lcd, const FaceScale& scale, QSize size,
                  const QColor& windowColor, bool keyed) {
    const double dpr = scale.devicePixelRatio();
    const QRect device = devicePixels(QRect(QPoint(0, 0), size), dpr);
    if (keyed) {
        return seeThroughPart(lcd, scale, windowColor, device);
    }
    QImage frame(device.size(), QImage::Format_RGB32);
    if (frame.isNull()) {
        return frame;
    }
    frame.setDevicePixelRatio(dpr);
    QPainter painter(&frame);
    paintFace(painter, lcd, scale, windowColor, QRect(QPoint(0, 0), size));
    return frame;
}

void preparePictures(const LcdModel& lcd, const FaceScale& scale) {
    for (std::size_t i = 0; i < kElementCount; ++i) {
        const auto e = static_cast<El>(i);
        if (const QtPicture* picture = qtPicture(lcd[e].picture)) {
            picture->prepare(scale.pictureScale(e));
        }
    }
}

}  // namespace mr
