#pragma once
// Loads the pictures of a skin, choosing the decoder by the file's extension (case ignored):
// bmp, jpg/jpeg, png and ico, with their @2x..@4x variants. The placeholder marks an element
// whose named file is missing.

#include "skin/qt_picture.h"

#include <QString>

namespace mr {

struct PictureLoad {
    PictureHandle picture;  // null when the load failed
    QString error;          // why it failed, for the user
};

// The picture and, when it has any, the variants beside it (looked for and decoded only when a
// scale needs them).
PictureLoad loadPicture(const QString& path);

// Decodes one file with the given decoder, within the size limits below; a null image and the
// reason when it fails.
QImage decodePictureFile(const QString& path, const QByteArray& format, QString* error);

// 10 x 10 pixels of pure red inside a one-pixel black outline, as a bitmap.
PictureHandle placeholderPicture();

// Pictures larger than this in either direction are refused before any pixel is decoded.
inline constexpr int kMaxPictureSide = 32768;

}  // namespace mr
