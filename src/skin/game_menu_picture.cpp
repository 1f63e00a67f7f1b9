/*
 * Draws the menu background in memory on the first request, then hands the same shared picture to
 * later callers.
 */
#include "skin/game_menu_picture.h"

#include <QFont>
#include <QPainter>

namespace mr {

namespace {

QImage drawGameMenu() {
    QImage image(kGameMenuPictureWidth, kGameMenuPictureHeight,
                 QImage::Format_ARGB32_Premultiplied);
    // An alpha of 204 out of 255 makes the panel 80% opaque.
    image.fill(QColor(0, 0, 0, kGameMenuPanelAlpha));

    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, kGameMenuPictureWidth, kGameMenuBandHeight, Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // Three bars, 20 x 3 pixels, centred in the symbol's 36 x 32.
    for (int bar = 0; bar < 3; ++bar) {
        // The bars start at rows 8, 15 and 22, so the last ends before row 25, leaving 7 rows
        // below against 8 above.
        painter.fillRect(8, 8 + bar * 7, 20, 3, Qt::white);
    }

    QFont font(QStringLiteral("Arial"));
    // A size in pixels keeps the title in proportion to the 32-pixel band whatever the screen's
    // DPI.
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(kGameMenuSymbolWidth + 4, 0, kGameMenuPictureWidth, kGameMenuBandHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Game menu"));
    return image;
}

}  // namespace

PictureHandle gameMenuPicture() {
    static const PictureHandle picture =
        std::make_shared<const QtPicture>(drawGameMenu(), PictureKind::BuiltIn);
    return picture;
}

}  // namespace mr
