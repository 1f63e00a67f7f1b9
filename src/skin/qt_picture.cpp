#include "skin/qt_picture.h"

#include "skin/picture_budget.h"
#include "skin/picture_loader.h"
#include "skin/picture_variants.h"

#include <QDebug>
#include <algorithm>

namespace mr {

namespace {

bool keepsAlpha(PictureKind kind) {
    return kind == PictureKind::Png || kind == PictureKind::Icon || kind == PictureKind::BuiltIn;
}

// Converted in place where the formats allow it, so that a large variant is not held twice.
QImage readyToPaint(QImage image, PictureKind kind) {
    image.convertTo(keepsAlpha(kind) ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

// Every pixel of the bottom-left pixel's colour becomes fully transparent.
QImage keyedOut(const QImage& opaque) {
    QImage keyed = opaque.convertToFormat(QImage::Format_ARGB32);
    if (keyed.isNull()) {
        return keyed;
    }
    const QRgb key = keyed.pixel(0, keyed.height() - 1) & RGB_MASK;
    const int width = keyed.width();
    const int height = keyed.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if ((line[x] & RGB_MASK) == key) {
                line[x] = 0;
            }
        }
    }
    return keyed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

QtPicture::QtPicture(const QImage& image, PictureKind kind, VariantFiles variants)
    : m_files(std::move(variants)), m_image(readyToPaint(image, kind)), m_kind(kind) {}

const QImage& QtPicture::imageFor(bool transparent) const {
    if (!transparent || m_kind != PictureKind::Bitmap || m_image.isNull()) {
        return m_image;
    }
    if (m_keyed.isNull()) {
        m_keyed = keyedOut(m_image);
    }
    return m_keyed;
}

const std::vector<int>& QtPicture::variantScales() const {
    if (!m_files.looked) {
        m_files.looked = true;
        m_files.scales = mr::variantScales(m_files.path);
    }
    return m_files.scales;
}

void QtPicture::prepare(double scale) const {
    // At scale 1 or below the picture itself serves, whatever lies beside it.
    const int wanted = scale <= 1.0 ? 1 : chooseVariant(variantScales(), scale);
    if (wanted == m_heldScale) {
        return;
    }
    m_variant = QImage();
    m_variantKeyed = QImage();
    m_heldScale = 1;
    if (wanted == 1) {
        return;
    }
    // A variant larger than its multiple of the picture would cost more than the zoom was
    // allowed for it.
    const qint64 allowed = decodedBytes(m_image.size() * wanted, m_kind == PictureKind::Bitmap);
    DecodedPicture decoded =
        decodePictureFile(variantPath(m_files.path, wanted), m_files.format, allowed);
    if (decoded.image.isNull()) {
        // A variant that cannot be decoded is left out from now on; the next best serves.
        qWarning().noquote() << decoded.error;
        auto& scales = m_files.scales;
        scales.erase(std::remove(scales.begin(), scales.end(), wanted), scales.end());
        prepare(scale);
        return;
    }
    m_variant = readyToPaint(std::move(decoded.image), m_kind);
    m_heldScale = wanted;
}

qint64 QtPicture::heldBytes() const {
    const int copies = m_kind == PictureKind::Bitmap ? 2 : 1;
    return (m_image.sizeInBytes() + m_variant.sizeInBytes()) * copies;
}

qint64 QtPicture::bytesAt(double scale) const {
    const bool bitmap = m_kind == PictureKind::Bitmap;
    const qint64 own = decodedBytes(m_image.size(), bitmap);
    const int wanted = scale <= 1.0 ? 1 : chooseVariant(variantScales(), scale);
    if (wanted == 1) {
        return own;
    }
    return own + decodedBytes(m_image.size() * wanted, bitmap);
}

QtPicture::Pixels QtPicture::pixelsFor(bool transparent, double scale) const {
    prepare(scale);
    if (m_heldScale == 1) {
        return {imageFor(transparent), 1};
    }
    if (!transparent || m_kind != PictureKind::Bitmap) {
        return {m_variant, m_heldScale};
    }
    if (m_variantKeyed.isNull()) {
        m_variantKeyed = keyedOut(m_variant);
    }
    return {m_variantKeyed, m_heldScale};
}

const QtPicture* qtPicture(const PictureHandle& picture) {
    return dynamic_cast<const QtPicture*>(picture.get());
}

}  // namespace mr
