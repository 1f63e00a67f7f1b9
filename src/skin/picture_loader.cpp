#include "skin/picture_loader.h"

#include <QFileInfo>
#include <QImageReader>

namespace mr {

namespace {

struct Decoder {
    const char* extension;
    const char* format;
    PictureKind kind;
};
constexpr Decoder kDecoders[] = {
    {"bmp", "bmp", PictureKind::Bitmap}, {"jpg", "jpeg", PictureKind::Jpeg},
    {"jpeg", "jpeg", PictureKind::Jpeg}, {"png", "png", PictureKind::Png},
    {"ico", "ico", PictureKind::Icon},
};

// Big enough for a backdrop on an 8K screen, far from the gigabytes a forged header can claim.
constexpr int kAllocationLimitMb = 256;

}  // namespace

PictureLoad loadPicture(const QString& path) {
    const QString extension = QFileInfo(path).suffix();
    const QString lower = extension.toLower();
    if (lower == u"wmf" || lower == u"emf") {
        return {nullptr, QStringLiteral("Windows metafile pictures (.%1) cannot be decoded by this "
                                        "program; use PNG or BMP instead: %2")
                             .arg(extension, path)};
    }
    const Decoder* decoder = nullptr;
    for (const auto& d : kDecoders) {
        if (lower == QLatin1StringView(d.extension)) {
            decoder = &d;
        }
    }
    if (!decoder) {
        return {nullptr, QStringLiteral("Unknown picture file extension (.%1)").arg(extension)};
    }

    QString error;
    const QImage image = decodePictureFile(path, decoder->format, &error);
    if (image.isNull()) {
        return {nullptr, error};
    }
    VariantFiles variants{path, decoder->format, {}};
    variants.looked = false;
    return {std::make_shared<const QtPicture>(image, decoder->kind, std::move(variants)), {}};
}

QImage decodePictureFile(const QString& path, const QByteArray& format, QString* error) {
    if (QImageReader::allocationLimit() != kAllocationLimitMb) {
        QImageReader::setAllocationLimit(kAllocationLimitMb);
    }
    // The extension decides the decoder, whatever the contents look like.
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    const QSize claimed = reader.size();
    if (claimed.width() > kMaxPictureSide || claimed.height() > kMaxPictureSide) {
        *error = QStringLiteral("Picture too large (%1 x %2 pixels): %3")
                     .arg(claimed.width())
                     .arg(claimed.height())
                     .arg(path);
        return {};
    }
    QImage image = reader.read();
    if (image.isNull()) {
        *error = QStringLiteral("%1: %2").arg(reader.errorString(), path);
    }
    return image;
}

PictureHandle placeholderPicture() {
    static const PictureHandle picture = [] {
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(QColor(255, 0, 0));
        for (int i = 0; i < 10; ++i) {
            image.setPixel(i, 0, qRgb(0, 0, 0));
            image.setPixel(i, 9, qRgb(0, 0, 0));
            image.setPixel(0, i, qRgb(0, 0, 0));
            image.setPixel(9, i, qRgb(0, 0, 0));
        }
        return std::make_shared<const QtPicture>(image, PictureKind::Bitmap);
    }();
    return picture;
}

}  // namespace mr
