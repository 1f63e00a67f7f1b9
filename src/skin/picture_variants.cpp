/*
 * Names the scaled variants of a picture, asks the disk which of them exist, and picks the one for
 * a scale. variantPath makes the names that both pictureVariants and variantScales probe, while
 * chooseVariant works on a plain list and touches no file.
 */
#include "skin/picture_variants.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

namespace mr {

QString variantPath(const QString& path, int scale) {
    if (scale == 1) {
        return path;
    }
    // The suffix after the last dot of the file name, not of a folder.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString tag = QStringLiteral("@%1x").arg(scale);
    // The dot belongs to a folder, is missing, or opens the file name, so the tag goes at the end:
    // "a.b/pic" gives "a.b/pic@2x".
    if (dot <= slash + 1) {
        return path + tag;
    }
    return path.left(dot) + tag + path.mid(dot);
}

std::vector<PictureVariant> pictureVariants(const QString& path) {
    std::vector<PictureVariant> found;
    for (int scale = 1; scale <= kMaxVariantScale; ++scale) {
        const QString file = variantPath(path, scale);
        if (!QFileInfo(file).isFile()) {
            continue;
        }
        QImageReader reader(file);
        found.push_back({scale, file, reader.size()});
    }
    return found;
}

std::vector<int> variantScales(const QString& path) {
    std::vector<int> scales;
    for (int scale = 2; scale <= kMaxVariantScale; ++scale) {
        if (QFileInfo(variantPath(path, scale)).isFile()) {
            scales.push_back(scale);
        }
    }
    return scales;
}

int chooseVariant(const std::vector<int>& available, double scale) {
    int best = 1;
    int largest = 1;
    bool found = scale <= 1.0;
    for (const int s : available) {
        largest = std::max(largest, s);
        // The 1e-9 absorbs rounding, so 2.0000000001 still takes 2. From {2, 4}, 3.0 picks 4, and
        // 5.0 finds none and falls back to the largest, 4.
        if (s >= scale - 1e-9 && (!found || s < best)) {
            best = s;
            found = true;
        }
    }
    return found ? best : largest;
}

}  // namespace mr
