/*
 * Takes a picture from a path to a shared QtPicture, or to a failure that says whether the load
 * may go on. loadPicture() picks the decoder by extension and leaves the file itself to
 * decodePictureFile(), which runs its checks from cheap to costly: kind of file, JPEG scans,
 * claimed size, budget, and only then the pixels. The budget is checked again on the decoded
 * image, because the claimed size may be absent.
 */
#include "skin/picture_loader.h"

#include "skin/jpeg_scans.h"
#include "skin/picture_budget.h"
#include "skin/skin_file.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace mr {

namespace {

struct Decoder {
    const char* extension;
    const char* format;
    PictureKind kind;
};
// The format strings are also compared in decodePictureFile(): "jpeg" turns on the scan count and
// "bmp" the doubled cost, so a new spelling here must be matched there. Extensions are in lower
// case because the lookup compares them with a lowered suffix.
constexpr Decoder kDecoders[] = {
    {"bmp", "bmp", PictureKind::Bitmap}, {"jpg", "jpeg", PictureKind::Jpeg},
    {"jpeg", "jpeg", PictureKind::Jpeg}, {"png", "png", PictureKind::Png},
    {"ico", "ico", PictureKind::Icon},
};

// Big enough for a backdrop on an 8K screen, far from the gigabytes a forged header can claim.
constexpr int kAllocationLimitMb = 256;

// The error joins reason and path for showing to the user; the reason is also kept alone for
// callers that name the picture themselves.
DecodedPicture failed(PictureFailure failure, const QString& reason, const QString& path) {
    return {QImage(), QStringLiteral("%1: %2").arg(reason, path), failure, reason};
}

}  // namespace

PictureLoad loadPicture(const QString& path, qint64 allowedBytes) {
    const QString extension = QFileInfo(path).suffix();
    const QString lower = extension.toLower();
    // Metafiles are caught before the table lookup so that their message can suggest other
    // formats; otherwise they would end as an unknown extension. The message shows the extension
    // as written, not lowered.
    if (lower == u"wmf" || lower == u"emf") {
        return {nullptr,
                QStringLiteral("Windows metafile pictures (.%1) cannot be decoded by this "
                               "program; use PNG or BMP instead: %2")
                    .arg(extension, path),
                PictureFailure::Undecodable,
                {}};
    }
    const Decoder* decoder = nullptr;
    for (const auto& d : kDecoders) {
        if (lower == QLatin1StringView(d.extension)) {
            decoder = &d;
        }
    }
    if (!decoder) {
        return {nullptr,
                QStringLiteral("Unknown picture file extension (.%1)").arg(extension),
                PictureFailure::Undecodable,
                {}};
    }

    DecodedPicture decoded = decodePictureFile(path, decoder->format, allowedBytes);
    if (decoded.image.isNull()) {
        return {nullptr, decoded.error, decoded.failure, decoded.reason};
    }
    // allowedBytes has been applied to this one file; the variants are neither looked for nor
    // charged here.
    VariantFiles variants{path, decoder->format, {}};
    variants.looked = false;
    return {std::make_shared<const QtPicture>(decoded.image, decoder->kind, std::move(variants)),
            {},
            PictureFailure::None,
            {}};
}

DecodedPicture decodePictureFile(const QString& path, const QByteArray& format,
                                 qint64 allowedBytes) {
    // The limit is static in QImageReader and so holds for the whole process. Comparing at each
    // decode puts it back if other code has changed it.
    if (QImageReader::allocationLimit() != kAllocationLimitMb) {
        QImageReader::setAllocationLimit(kAllocationLimitMb);
    }
    // A FIFO put in a picture's place between the loader's look and this opening is refused
    // like one found at the look.
    QFile file;
    QString reason;
    // The kind of failure decides what the skin load does: something that is not a regular file is
    // Refused and gets the placeholder, while a file that cannot be opened is Undecodable and
    // stops the load.
    if (const OpenedFile::State opened = openSkinFile(file, path, &reason);
        opened != OpenedFile::State::Open) {
        return failed(opened == OpenedFile::State::NotRegular ? PictureFailure::Refused
                                                              : PictureFailure::Undecodable,
                      reason, path);
    }
    // Each scan of a progressive JPEG is decoded over the whole picture: thousands of them
    // would hold the program for minutes.
    if (format == "jpeg") {
        if (countJpegScans(file) > kMaxJpegScans) {
            return failed(PictureFailure::Refused,
                          QStringLiteral("a JPEG of more than %1 scans, which would take minutes "
                                         "to decode")
                              .arg(kMaxJpegScans),
                          path);
        }
        // Counting moved the device into or past the scans; without going back the decoder would
        // not find the start of the image.
        file.seek(0);
    }
    // The extension decides the decoder, whatever the contents look like.
    QImageReader reader(&file, format);
    // With detection off, a PNG renamed to .bmp fails to decode instead of being opened as a PNG.
    reader.setAutoDetectImageFormat(false);
    // The size comes from the header, before any pixels. If the decoder cannot tell, it is invalid
    // (-1 x -1), which passes both checks below and leaves the decision to the one after reading.
    // A side of exactly 32768 is still accepted.
    const QSize claimed = reader.size();
    if (claimed.width() > kMaxPictureSide || claimed.height() > kMaxPictureSide) {
        return failed(PictureFailure::Undecodable,
                      QStringLiteral("Picture too large (%1 x %2 pixels)")
                          .arg(claimed.width())
                          .arg(claimed.height()),
                      path);
    }
    const bool bitmap = format == "bmp";
    const auto overBudget = [&](QSize size) {
        return failed(PictureFailure::OverBudget,
                      QStringLiteral("%1 x %2 pixels need more than the budget left")
                          .arg(size.width())
                          .arg(size.height()),
                      path);
    };
    // With 300000000 bytes allowed, an 8000 x 8000 PNG (256000000) goes on to be decoded, but a
    // bitmap of that size (512000000) stops here.
    if (decodedBytes(claimed, bitmap) > allowedBytes) {
        return overBudget(claimed);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        // A file that fails to read says why; one that reads but does not decode, the decoder.
        const QString why =
            file.error() != QFileDevice::NoError ? file.errorString() : reader.errorString();
        return failed(PictureFailure::Undecodable, why, path);
    }
    // Some decoders say their size only as they decode.
    if (decodedBytes(image.size(), bitmap) > allowedBytes) {
        return overBudget(image.size());
    }
    return {std::move(image), {}, PictureFailure::None, {}};
}

FileKind fileKind(const QString& path) {
    const QFileInfo info(path);
    // exists() follows links, so a link whose target is gone counts as Missing.
    if (!info.exists()) {
        return FileKind::Missing;
    }
    return info.isFile() ? FileKind::Regular : FileKind::Other;
}

PictureHandle placeholderPicture() {
    // Made once and shared by all callers. heldPictureBytes() recognises the placeholder by
    // comparing handles, so a fresh picture at each call would be charged to the budget.
    static const PictureHandle picture = [] {
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(QColor(255, 0, 0));
        // Each pass sets one pixel on each of the four edges, so ten passes close the outline
        // around the 8 x 8 red inside.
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
