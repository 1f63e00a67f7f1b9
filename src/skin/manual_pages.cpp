#include "skin/manual_pages.h"

#include <QFileInfo>

namespace mr {

ManualPageLoad loadManualPage(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        return {manualPlaceholderPicture(), ManualPageLoad::State::Missing};
    }
    QImage page;
    // A file that exists but does not decode as a bitmap is marked like a missing one.
    if (!page.load(path, "BMP")) {
        return {manualPlaceholderPicture(), ManualPageLoad::State::NotABitmap};
    }
    return {page, ManualPageLoad::State::Loaded};
}

QImage manualPlaceholderPicture() {
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    for (int y = 1; y < 9; ++y) {
        for (int x = 1; x < 9; ++x) {
            picture.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    return picture;
}

}  // namespace mr
