/*
 * Paints the splash window's pictures at run time with QPainter, so no image files are loaded. The
 * public functions each return a new QImage and keep nothing between calls, so they can be called
 * in any order once a QGuiApplication exists, which the text needs. Both button kinds share one
 * body painter, and the box is built up in layers, from its shadow to the handheld and the
 * lettering. Coordinates are fixed pixels, so a changed size means checking the shapes placed
 * around it.
 */
#include "windows/splash_art.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>

namespace mr::splash {

namespace {

// Sized in pixels, not points, so the lettering keeps its proportion to the fixed-size pictures
// whatever the screen's DPI.
QFont arial(int pixels, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QImage transparentImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory; without this fill, stray pixels would show wherever
    // nothing is painted.
    image.fill(Qt::transparent);
    return image;
}

// Filled by position in the calls below, and all four fields share a type, so a changed order
// would compile and silently swap colours.
struct ButtonColours {
    QColor top;
    QColor bottom;
    QColor edge;
    QColor text;
};

QImage buttonPicture(const ButtonColours& colours, const QString& text) {
    QImage image = transparentImage(kButtonWidth, kButtonHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres: it covers columns 0 to 106
    // of the 107 exactly, neither blurred nor cut off at the border.
    const QRectF body(0.5, 0.5, kButtonWidth - 1, kButtonHeight - 1);
    QLinearGradient fill(0, 0, 0, kButtonHeight);
    fill.setColorAt(0, colours.top);
    fill.setColorAt(1, colours.bottom);
    p.setPen(QPen(colours.edge, 1));
    p.setBrush(fill);
    p.drawRoundedRect(body, 6, 6);
    // A soft highlight on the upper half makes it read as a button.
    p.setPen(Qt::NoPen);
    // White at alpha 40 of 255 only lightens the gradient beneath, so the same highlight suits
    // every button colour.
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(3, 2, kButtonWidth - 6, kButtonHeight / 2.0 - 2), 4, 4);
    p.setPen(colours.text);
    p.setFont(arial(15, true));
    p.drawText(body, Qt::AlignCenter, text);
    return image;
}

// The handheld as it is pictured on the box front: a silver case, its LCD and five buttons.
void drawHandheld(QPainter& p, const QRectF& r) {
    // Everything here is placed relative to r, though dot sizes and small gaps are plain pixels,
    // so a much smaller r would crowd the figures. Antialiasing comes from the caller's painter,
    // whose pen and brush are left changed.
    QLinearGradient metal(r.topLeft(), r.bottomLeft());
    metal.setColorAt(0, QColor(226, 228, 232));
    metal.setColorAt(1, QColor(150, 154, 162));
    p.setPen(QPen(QColor(70, 72, 80), 1));
    p.setBrush(metal);
    p.drawRoundedRect(r, 5, 5);

    const QRectF lcd(r.left() + r.width() * 0.22, r.top() + r.height() * 0.14, r.width() * 0.56,
                     r.height() * 0.62);
    p.setBrush(QColor(40, 44, 52));
    // The dark frame reaches two pixels beyond the LCD on each side; the lighter screen then
    // covers its middle.
    p.drawRect(lcd.adjusted(-2, -2, 2, 2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(176, 188, 160));
    p.drawRect(lcd);

    // LCD figures: two rows of items, the hero and a crescent in the sky.
    p.setBrush(QColor(40, 48, 40));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 5; ++col) {
            // Columns are a sixth of the LCD's width apart after a 7-pixel margin: at the box's
            // LCD width of 52.64 the last dot sits about 42 pixels in.
            p.drawEllipse(QPointF(lcd.left() + 7 + col * lcd.width() / 6,
                                  lcd.top() + lcd.height() * (0.45 + 0.3 * row)),
                          1.6, 1.6);
        }
    }
    const QPointF hero(lcd.center().x() + lcd.width() * 0.25, lcd.top() + lcd.height() * 0.62);
    p.drawEllipse(hero + QPointF(0, -7), 2.2, 2.2);
    p.drawRect(QRectF(hero.x() - 2, hero.y() - 5, 4, 7));
    QPainterPath crescent;
    crescent.addEllipse(QPointF(lcd.left() + 10, lcd.top() + 8), 5, 5);
    QPainterPath bite;
    bite.addEllipse(QPointF(lcd.left() + 12.5, lcd.top() + 6.5), 4.5, 4.5);
    p.drawPath(crescent.subtracted(bite));

    // Post buttons at the sides, game buttons below.
    p.setBrush(QColor(196, 40, 36));
    p.setPen(QPen(QColor(90, 20, 18), 0.8));
    for (const double y : {0.3, 0.6}) {
        p.drawEllipse(QPointF(r.left() + r.width() * 0.11, r.top() + r.height() * y), 3.4, 3.4);
        p.drawEllipse(QPointF(r.right() - r.width() * 0.11, r.top() + r.height() * y), 3.4, 3.4);
    }
    p.setBrush(QColor(60, 62, 70));
    for (int i = 0; i < 3; ++i) {
        // Each button takes a third of the LCD's width less 3 pixels at either end. The pen of the
        // post buttons is still set and outlines these too.
        p.drawRoundedRect(
            QRectF(lcd.left() + i * lcd.width() / 3 + 3, r.bottom() - 9, lcd.width() / 3 - 6, 4), 2,
            2);
    }
}

void drawStar(QPainter& p, QPointF centre, double size) {
    p.drawLine(centre + QPointF(-size, 0), centre + QPointF(size, 0));
    p.drawLine(centre + QPointF(0, -size), centre + QPointF(0, size));
}

}  // namespace

QImage backgroundPicture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    for (std::size_t i = 0; i < std::size(kBands); ++i) {
        // A band ends where the next begins, and the last at the picture's foot, giving heights
        // 52, 168, 160 and 40. The bands must stay in ascending order from row 0, since the image
        // is not cleared first.
        const int bottom = i + 1 < std::size(kBands) ? kBands[i + 1].top : kHeight;
        p.fillRect(0, kBands[i].top, kWidth, bottom - kBands[i].top, kBands[i].colour);
    }
    return image;
}

QImage boxPicture() {
    constexpr int kPictureWidth = 280;
    QImage image = transparentImage(kPictureWidth, kBoxPictureHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The box stands turned a little to the right: front face, right side and lid.
    const QRectF front(46, 26, 150, 128);
    constexpr double kDepthX = 46;
    constexpr double kDepthY = -20;
    // QRectF's right and bottom are true edges, so side and lid share the front's corners without
    // a gap. The negative depth goes upwards: the side reaches x = 242 and the lid y = 6, both
    // inside the picture.
    const QPolygonF side({front.topRight(), front.topRight() + QPointF(kDepthX, kDepthY),
                          front.bottomRight() + QPointF(kDepthX, kDepthY), front.bottomRight()});
    const QPolygonF lid({front.topLeft(), front.topLeft() + QPointF(kDepthX, kDepthY),
                         front.topRight() + QPointF(kDepthX, kDepthY), front.topRight()});

    // Its shadow on the ground.
    p.setPen(Qt::NoPen);
    // Painted before the faces, which cover its upper part. It spans rows 150 to 160, just
    // reaching the picture's bottom edge.
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QPointF(front.center().x() + 24, front.bottom() + 1), 110, 5);

    QLinearGradient night(front.topLeft(), front.bottomLeft());
    night.setColorAt(0, QColor(20, 24, 70));
    night.setColorAt(1, QColor(70, 30, 100));
    p.setPen(QPen(QColor(10, 10, 30), 1));
    p.setBrush(night);
    p.drawRect(front);
    p.setBrush(QColor(34, 30, 80));
    p.drawPolygon(side);
    p.setBrush(QColor(90, 80, 150));
    p.drawPolygon(lid);

    // The line's name on a gold band along the top of the front.
    const QRectF band(front.left(), front.top() + 6, front.width(), 15);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(232, 184, 64));
    p.drawRect(band);
    p.setPen(QColor(60, 30, 10));
    p.setFont(arial(11, true));
    p.drawText(band, Qt::AlignCenter, QStringLiteral("PLAYCLOCK"));

    // Stars and a big moon over the title.
    p.setPen(QPen(QColor(255, 250, 220), 1));
    const std::array<QPointF, 6> stars = {QPointF(58, 34),  QPointF(82, 50),  QPointF(176, 36),
                                          QPointF(188, 62), QPointF(120, 30), QPointF(62, 72)};
    for (const QPointF& star : stars) {
        drawStar(p, star, 2);
    }
    QPainterPath moon;
    moon.addEllipse(QPointF(166, 46), 13, 13);
    QPainterPath shade;
    shade.addEllipse(QPointF(172, 41), 11, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 236, 170));
    // Cutting the shade out of the path, rather than painting over it, lets the night gradient
    // show through the gap.
    p.drawPath(moon.subtracted(shade));

    p.setPen(QColor(255, 255, 255));
    p.setFont(arial(17, true));
    // The two title rectangles overlap by four pixels, but their centres are 18 apart, enough for
    // lines of 17-pixel type.
    p.drawText(QRectF(front.left(), front.top() + 24, front.width(), 22), Qt::AlignCenter,
               QStringLiteral("MOON"));
    p.drawText(QRectF(front.left(), front.top() + 42, front.width(), 22), Qt::AlignCenter,
               QStringLiteral("RAMBLER"));

    drawHandheld(p, QRectF(front.left() + 28, front.top() + 68, front.width() - 56, 52));

    // The side carries the name turned on end.
    p.save();
    // Moves the origin to the middle of the side face, four pixels further right, at (223, 80);
    // the turn then makes the text, centred on the origin, read upwards.
    p.translate(front.right() + kDepthX / 2 + 4, front.center().y() + kDepthY / 2);
    p.rotate(-90);
    p.setPen(QColor(232, 184, 64));
    p.setFont(arial(12, true));
    p.drawText(QRectF(-60, -8, 120, 16), Qt::AlignCenter, QStringLiteral("MOON RAMBLER"));
    p.restore();
    return image;
}

QImage playButtonPicture(bool enabled) {
    if (enabled) {
        return buttonPicture(
            {QColor(36, 92, 170), QColor(8, 41, 82), QColor(4, 20, 44), QColor(255, 255, 255)},
            QStringLiteral("Play"));
    }
    return buttonPicture({QColor(214, 214, 214), QColor(160, 160, 160), QColor(120, 120, 120),
                          QColor(236, 236, 236)},
                         QStringLiteral("Play"));
}

QImage donationButtonPicture() {
    // The empty text leaves the body blank, because the word must sit right of the heart instead
    // of in the centre.
    QImage image = buttonPicture(
        {QColor(70, 170, 100), QColor(24, 110, 56), QColor(10, 60, 30), QColor(255, 255, 255)},
        QString());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A small heart before the word.
    QPainterPath heart;
    // Starts at the lower tip, curves up the left lobe to the notch at (20, 11) and returns down
    // the right one, staying clear of the text area at x = 30.
    heart.moveTo(20, 20);
    heart.cubicTo(8, 12, 14, 6, 20, 11);
    heart.cubicTo(26, 6, 32, 12, 20, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 230));
    p.drawPath(heart);
    p.setPen(QColor(255, 255, 255));
    p.setFont(arial(15, true));
    p.drawText(QRectF(30, 0, kButtonWidth - 36, kButtonHeight), Qt::AlignCenter,
               QStringLiteral("Donate"));
    return image;
}

}  // namespace mr::splash
