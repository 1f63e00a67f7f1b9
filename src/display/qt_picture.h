#pragma once
// A decoded picture of the face, holding its pixels as a QImage. How its transparent parts show
// depends on its kind: PNG, icon and the built-in pictures always keep their alpha; a bitmap's
// bottom-left colour is see-through only in an element whose transparent flag is set; JPEG has
// no transparent parts.

#include <QImage>

#include "display/lcd/lcd_model.h"

namespace mr {

enum class PictureKind { Bitmap, Jpeg, Png, Icon, BuiltIn };

class QtPicture final : public Picture {
  public:
    QtPicture(const QImage& image, PictureKind kind);

    int width() const override { return m_image.width(); }
    int height() const override { return m_image.height(); }
    PictureKind kind() const { return m_kind; }

    // The pixels to draw in an element with the given transparent flag, ready for painting.
    const QImage& imageFor(bool transparent) const;

  private:
    QImage m_image;
    PictureKind m_kind;
    // A bitmap with its bottom-left colour made see-through, made on first use.
    mutable QImage m_keyed;
};

// The picture of an element as a QtPicture, or null when it has none (or another kind).
const QtPicture* qtPicture(const PictureHandle& picture);

}  // namespace mr
