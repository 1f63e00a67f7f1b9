#pragma once
// Picture variants for scaled screens: beside NAME.EXT a skin may put NAME@2x.EXT, NAME@3x.EXT
// and NAME@4x.EXT, the same picture drawn at that multiple of its size (Qt's naming for high-DPI
// images). Which of them exist and how large they are is asked here, by the loader and by
// anything that checks a skin; which one suits a scale is chosen here too.

#include <QSize>
#include <QString>
#include <vector>

namespace mr {

inline constexpr int kMaxVariantScale = 4;

// NAME@Nx.EXT for NAME.EXT (the picture itself for scale 1).
QString variantPath(const QString& path, int scale);

struct PictureVariant {
    int scale = 1;
    QString path;
    // As the file's header gives it, without decoding the pixels; invalid when unreadable.
    QSize size;
};

// The picture and each of its variants that exists as a file, in order of scale. The picture
// itself comes first when it exists.
std::vector<PictureVariant> pictureVariants(const QString& path);

// The variant scales that exist beside the picture (2..4, in order), by file existence only.
std::vector<int> variantScales(const QString& path);

// Of the scales on offer (1 always among them), the smallest at or above scale, else the
// largest.
int chooseVariant(const std::vector<int>& available, double scale);

}  // namespace mr
