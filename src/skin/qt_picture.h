#pragma once
// A decoded picture of the face, holding its pixels as a QImage. How its transparent parts show
// depends on its kind: PNG, icon and the built-in pictures always keep their alpha; a bitmap's
// bottom-left colour is see-through only in an element whose transparent flag is set; JPEG has
// no transparent parts. A picture loaded from a file may have larger variants beside it
// (NAME@2x.EXT ...); only the one the current scale needs is held, loaded when it is first
// needed, and each follows the same rules of transparency with its own pixels.

#include "core/lcd/lcd_model.h"

#include <QImage>
#include <QString>
#include <vector>

namespace mr {

enum class PictureKind { Bitmap, Jpeg, Png, Icon, BuiltIn };

// Where a picture's variants come from: the picture's own file, the decoder its extension
// chose, and the variant scales found beside it.
struct VariantFiles {
    QString path;
    QByteArray format;
    std::vector<int> scales;
    // False until the files beside the picture have been looked for, which waits for the first
    // scale above 1: a run at the normal scale never asks.
    bool looked = true;
};

class QtPicture final : public Picture {
  public:
    QtPicture(const QImage& image, PictureKind kind, VariantFiles variants = {});

    // The size at scale 1: the element geometry and the logo's size come from it.
    int width() const override { return m_image.width(); }
    int height() const override { return m_image.height(); }
    PictureKind kind() const { return m_kind; }

    // The pixels to draw at scale 1 in an element with the given transparent flag.
    const QImage& imageFor(bool transparent) const;

    struct Pixels {
        const QImage& image;
        int scale;  // the variant these pixels are: 1, 2, 3 or 4
    };
    // The pixels that suit the scale: the smallest variant at or above it, else the largest.
    Pixels pixelsFor(bool transparent, double scale) const;

    // Makes the variant the scale needs ready and lets go of any other.
    void prepare(double scale) const;
    // What the picture holds decoded now: itself and the variant held, each with the
    // see-through copy a bitmap may make beside it.
    qint64 heldBytes() const;
    // What it would hold drawn at that scale: itself and the variant the scale picks (a
    // variant is never more than its multiple of the picture: a larger one is passed over).
    qint64 bytesAt(double scale) const;
    // The variant scales on offer beside the picture, and the one now held (1: none).
    const std::vector<int>& variantScales() const;
    int heldVariant() const { return m_heldScale; }

  private:
    // A variant that fails to decode is struck off its list.
    mutable VariantFiles m_files;
    QImage m_image;
    PictureKind m_kind;
    // A bitmap with its bottom-left colour made see-through, made on first use.
    mutable QImage m_keyed;
    // The one variant held beside the picture itself, and its keyed form.
    mutable int m_heldScale = 1;
    mutable QImage m_variant;
    mutable QImage m_variantKeyed;
};

// The picture of an element as a QtPicture, or null when it has none (or another kind).
const QtPicture* qtPicture(const PictureHandle& picture);

}  // namespace mr
