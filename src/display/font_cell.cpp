/*
 * Searches downwards from the cell height until the measured font fits.
 */
#include "display/font_cell.h"

#include <QFontMetrics>

namespace mr {

QFont fontWithCellHeight(const QString& family, int cell) {
    QFont font(family);
    for (int pixels = cell; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= cell) {
            return font;
        }
    }
    // Also reached for cells below 2; Qt accepts only positive pixel sizes.
    font.setPixelSize(1);
    return font;
}

}  // namespace mr
