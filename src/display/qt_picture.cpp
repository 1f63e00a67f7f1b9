/*
 * Holds a decoded picture in the pixel format its kind calls for, fixed once in the constructor.
 * Painting goes through imageFor(), which hands out either those pixels or, for a bitmap drawn
 * transparently, a keyed copy built once and kept.
 */
#include "display/qt_picture.h"

namespace mr {

namespace {

bool keepsAlpha(PictureKind kind) {
    return kind == PictureKind::Png || kind == PictureKind::Icon || kind == PictureKind::BuiltIn;
}

// Every pixel of the bottom-left pixel's colour becomes fully transparent.
QImage keyedOut(const QImage& opaque) {
    QImage keyed = opaque.convertToFormat(QImage::Format_ARGB32);
    if (keyed.isNull()) {
        return keyed;
    }
    // The height minus one is the bottom row; the mask leaves alpha out of the comparison.
    const QRgb key = keyed.pixel(0, keyed.height() - 1) & RGB_MASK;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if ((line[x] & RGB_MASK) == key) {
                line[x] = 0;
            }
        }
    }
    return keyed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

// The format is chosen from the parameter because m_image is initialised before m_kind.
QtPicture::QtPicture(const QImage& image, PictureKind kind)
    : m_image(image.convertToFormat(keepsAlpha(kind) ? QImage::Format_ARGB32_Premultiplied
                                                     : QImage::Format_RGB32)),
      m_kind(kind) {}

const QImage& QtPicture::imageFor(bool transparent) const {
    if (!transparent || m_kind != PictureKind::Bitmap || m_image.isNull()) {
        return m_image;
    }
    if (m_keyed.isNull()) {
        m_keyed = keyedOut(m_image);
    }
    return m_keyed;
}

const QtPicture* qtPicture(const PictureHandle& picture) {
    return dynamic_cast<const QtPicture*>(picture.get());
}

}  // namespace mr
