#pragma once
// Loads the pictures of a skin, choosing the decoder by the file's extension (case ignored):
// bmp, jpg/jpeg, png and ico, with their @2x..@4x variants. The placeholder marks an element
// whose named file is missing.

#include "skin/qt_picture.h"

#include <QString>
#include <limits>

namespace mr {

// Why a picture was not decoded.
enum class PictureFailure {
    None,
    // The file cannot be read or decoded, or its extension names no decoder: the program stops
    // loading the skin with the reason.
    Undecodable,
    // Refused before decoding, for what decoding it would cost (not a regular file, a JPEG of
    // too many scans): the red placeholder shows in its place and the load goes on.
    Refused,
    // Decoded, it would take more than the bytes allowed: the placeholder, and the load goes on.
    OverBudget,
};

struct PictureLoad {
    PictureHandle picture;  // null when the load failed
    QString error;          // why it failed, for the user: the reason and the file
    PictureFailure failure = PictureFailure::None;
    QString reason;  // the reason alone
};

// The picture and, when it has any, the variants beside it (looked for and decoded only when a
// scale needs them). allowedBytes: what it may take decoded (see decodedBytes).
PictureLoad loadPicture(const QString& path,
                        qint64 allowedBytes = std::numeric_limits<qint64>::max());

struct DecodedPicture {
    QImage image;  // null when not decoded
    QString error;
    PictureFailure failure = PictureFailure::None;
    QString reason;
};

// Decodes one file with the given decoder, within the limits below and allowedBytes; the file
// is opened only when it is a regular file, and never waited on.
DecodedPicture decodePictureFile(const QString& path, const QByteArray& format,
                                 qint64 allowedBytes = std::numeric_limits<qint64>::max());

// What stands at a path, links followed: nothing, a regular file, or something else (a folder,
// a FIFO, a device), which is never opened as a picture.
enum class FileKind { Missing, Regular, Other };
FileKind fileKind(const QString& path);

// 10 x 10 pixels of pure red inside a one-pixel black outline, as a bitmap.
PictureHandle placeholderPicture();

// Pictures larger than this in either direction are refused before any pixel is decoded.
inline constexpr int kMaxPictureSide = 32768;

}  // namespace mr
