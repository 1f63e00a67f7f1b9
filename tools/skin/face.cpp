#include "face.h"

#include "lcd_figures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace mr::skin {

namespace {

// The palette: a pearl-silver body, a midnight-blue plate printed in cream and gold, moon-yellow
// post buttons, a grey-green LCD.
constexpr QColor kBodyLight{232, 234, 240};
constexpr QColor kBodyDark{164, 168, 182};
constexpr QColor kBodyEdge{104, 108, 122};
constexpr QColor kPlateTop{30, 40, 82};
constexpr QColor kPlateBottom{14, 19, 44};
constexpr QColor kPrint{238, 228, 198};
constexpr QColor kGold{224, 190, 104};
constexpr QColor kFrameColour{16, 17, 24};
constexpr QColor kLcdTop{184, 194, 164};
constexpr QColor kLcdBottom{168, 180, 150};
constexpr QColor kLcdPrint{118, 132, 108, 150};

QFont printFont(qreal pixelSize, bool italic = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    font.setWeight(QFont::Bold);
    font.setItalic(italic);
    font.setLetterSpacing(QFont::PercentageSpacing, 112);
    return font;
}

// Text centred on a point (horizontally on x, its cap height on y).
void printCentred(QPainter& p, QPointF centre, const QString& text, const QFont& font,
                  QColor colour) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF r = path.boundingRect();
    p.fillPath(path.translated(centre - r.center()), colour);
}

QPainterPath crescent(QPointF centre, qreal radius) {
    QPainterPath moon;
    moon.addEllipse(centre, radius, radius);
    QPainterPath bite;
    bite.addEllipse(centre + QPointF(radius * 0.45, -radius * 0.25), radius * 0.85, radius * 0.85);
    return moon.subtracted(bite);
}

void drawBody(QPainter& p) {
    QPainterPath outline;
    outline.addRoundedRect(kBody, kBodyRadius, kBodyRadius);

    // The silhouette is drawn without smoothing: in a window its surroundings become the colour
    // key, and a half-covered edge pixel would show as a pink fringe.
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient shine(kBody.topLeft(), kBody.bottomLeft());
    shine.setColorAt(0.0, kBodyLight);
    shine.setColorAt(0.55, kBodyLight.darker(108));
    shine.setColorAt(1.0, kBodyDark);
    p.fillPath(outline, shine);
    p.setRenderHint(QPainter::Antialiasing, true);

    // A darker rim and a light bevel just inside it.
    p.setPen(QPen(kBodyEdge, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(kBody.adjusted(0.8, 0.8, -0.8, -0.8), kBodyRadius - 1, kBodyRadius - 1);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.2));
    p.drawRoundedRect(kBody.adjusted(3, 3, -3, -3), kBodyRadius - 3, kBodyRadius - 3);
}

void drawPlate(QPainter& p) {
    QPainterPath plate;
    plate.addRoundedRect(kPlate, kPlateRadius, kPlateRadius);
    QLinearGradient g(kPlate.topLeft(), kPlate.bottomLeft());
    g.setColorAt(0.0, kPlateTop);
    g.setColorAt(1.0, kPlateBottom);
    p.fillPath(plate, g);
    p.setPen(QPen(QColor(0, 0, 0, 120), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(plate);

    // A sprinkle of printed stars, kept clear of the buttons and the frame.
    const QPointF stars[] = {{30, 196},  {96, 190},  {22, 286},  {104, 274}, {40, 118},
                             {470, 192}, {540, 196}, {466, 276}, {536, 282}, {150, 322},
                             {420, 330}, {250, 344}, {330, 312}, {470, 118}, {186, 340}};
    int i = 0;
    for (const QPointF& s : stars) {
        const qreal r = (i++ % 3 == 0) ? 2.2 : 1.4;
        QPainterPath star;
        star.moveTo(s.x(), s.y() - r * 1.6);
        star.quadTo(s, s + QPointF(r * 1.6, 0));
        star.quadTo(s, s + QPointF(0, r * 1.6));
        star.quadTo(s, s - QPointF(r * 1.6, 0));
        star.quadTo(s, s - QPointF(0, r * 1.6));
        p.fillPath(star, QColor(kPrint.red(), kPrint.green(), kPrint.blue(), 110));
    }
}

void drawBrand(QPainter& p) {
    // Top left: the maker's crescent and name.
    p.fillPath(crescent({58, 54}, 17), kGold);
    printCentred(p, {62, 88}, QStringLiteral("PLAYCLOCK"), printFont(9), kPrint);

    // Bottom middle: the model, between two gold rules.
    const qreal y = 326;
    p.setPen(QPen(kGold, 1.2));
    p.drawLine(QPointF(kLcdCentreX - 120, y), QPointF(kLcdCentreX - 34, y));
    p.drawLine(QPointF(kLcdCentreX + 34, y), QPointF(kLcdCentreX + 120, y));
    printCentred(p, {kLcdCentreX, y}, QStringLiteral("MR-50"), printFont(10), kGold);

    // Bottom right: the speaker's holes.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            const QPointF c(490 + col * 9, 309 + row * 9);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(4, 6, 16));
            p.drawEllipse(c, 2.2, 2.2);
            p.setBrush(QColor(255, 255, 255, 40));
            p.drawEllipse(c + QPointF(0.5, 0.9), 1.2, 0.8);
        }
    }
}

void drawFrame(QPainter& p) {
    QPainterPath frame;
    frame.addRoundedRect(kFrame, 12, 12);
    p.fillPath(frame, kFrameColour);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGold, 1.3));
    p.drawRoundedRect(kFrame.adjusted(-2.5, -2.5, 2.5, 2.5), 14, 14);
    p.setPen(QPen(QColor(255, 255, 255, 36), 1));
    p.drawRoundedRect(kFrame.adjusted(1.5, 1.5, -1.5, -1.5), 11, 11);

    // The title in the frame's lower band, with a small crescent on each side.
    const qreal bandY = (kLcd.bottom() + kFrame.bottom()) / 2.0 + 1;
    printCentred(p, {kLcdCentreX, bandY}, QStringLiteral("MOON RAMBLER"), printFont(16, true),
                 kGold);
    p.fillPath(crescent({kLcdCentreX - 92, bandY}, 5), kGold);
    p.fillPath(crescent({kLcdCentreX + 92, bandY}, 5), kGold);
}

// The fixed print behind the liquid crystal: the two rails with their gaps at the posts, the pits
// under the gaps and the ground, so that a glance tells where the items walk.
void drawLcdScenery(QPainter& p) {
    p.save();
    p.setClipRect(kLcd);
    p.setPen(Qt::NoPen);
    for (int row = 1; row <= 2; ++row) {
        const RowLayout& r = rowLayout(row);
        const qreal gh = gapHalfWidth(row);
        const qreal start = cellCentreX(row, 1) - r.pitch * 0.55;
        const qreal end = cellCentreX(row, 10) + r.pitch * 0.55;
        const qreal left = std::min(start, end);
        const qreal right = std::max(start, end);
        const qreal thick = 2.0 * r.scale;

        // Rail pieces between the gaps.
        const qreal gaps[2] = {cellCentreX(row, 4), cellCentreX(row, 7)};
        qreal x = left;
        for (qreal g : gaps) {
            p.fillRect(QRectF(x, r.railY + 0.5, g - gh - x, thick), kLcdPrint);
            x = g + gh;
        }
        p.fillRect(QRectF(x, r.railY + 0.5, right - x, thick), kLcdPrint);

        // The ground, dipping into a shallow pit below each gap.
        QPainterPath ground;
        ground.moveTo(left - 6, r.groundY + 1);
        for (qreal g : gaps) {
            ground.lineTo(g - gh - 6, r.groundY + 1);
            ground.quadTo(g, r.groundY + 6 * r.scale, g + gh + 6, r.groundY + 1);
        }
        ground.lineTo(right + 6, r.groundY + 1);
        QPen pen(kLcdPrint, 1.3 * r.scale);
        pen.setCapStyle(Qt::RoundCap);
        p.strokePath(ground, pen);
    }
    p.restore();
}

void drawLcd(QPainter& p, const std::vector<SkinRecord>& records) {
    QLinearGradient g(kLcd.topLeft(), kLcd.bottomLeft());
    g.setColorAt(0.0, kLcdTop);
    g.setColorAt(1.0, kLcdBottom);
    p.fillRect(kLcd, g);

    drawLcdScenery(p);

    // Every segment leaves its trace on the glass, lit or not. The number pictures lie over
    // slot 1, whose own trace already shows every segment.
    for (const SkinRecord& r : records) {
        if (isLcdFigure(r.figure) && r.figure != Figure::NumberGlyph) {
            p.fillPath(figurePath(r), kGhostInk);
        }
    }

    // The glass sits a little below the frame: a soft shadow along its top and left edges.
    QLinearGradient top(kLcd.topLeft(), kLcd.topLeft() + QPointF(0, 6));
    top.setColorAt(0, QColor(0, 0, 0, 70));
    top.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(kLcd.x(), kLcd.y(), kLcd.width(), 6), top);
    QLinearGradient left(kLcd.topLeft(), kLcd.topLeft() + QPointF(5, 0));
    left.setColorAt(0, QColor(0, 0, 0, 50));
    left.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(kLcd.x(), kLcd.y(), 5, kLcd.height()), left);
}

void drawRoundButton(QPainter& p, const QRectF& cap, bool pressed, bool large) {
    const QPointF c = cap.center();
    const qreal r = cap.width() / 2;

    // The hole in the plate the button sits in.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(4, 6, 14));
    p.drawEllipse(c, r + 3, r + 3);
    p.setPen(QPen(QColor(255, 255, 255, 50), 1));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - r - 3.5, c.y() - r - 3.5, 2 * r + 7, 2 * r + 7), 200 * 16, 140 * 16);

    const QPointF shift = pressed ? QPointF(0, 1.2) : QPointF(0, 0);
    const qreal capR = pressed ? r - 0.8 : r;
    QRadialGradient face(c + shift + QPointF(-r * 0.35, -r * 0.4), capR * 1.5);
    if (large) {
        face.setColorAt(0.0, pressed ? QColor(214, 182, 92) : QColor(255, 236, 150));
        face.setColorAt(0.6, pressed ? QColor(178, 138, 46) : QColor(232, 190, 80));
        face.setColorAt(1.0, pressed ? QColor(128, 94, 26) : QColor(172, 128, 38));
    } else {
        face.setColorAt(0.0, pressed ? QColor(70, 74, 86) : QColor(120, 126, 140));
        face.setColorAt(1.0, pressed ? QColor(30, 32, 40) : QColor(54, 58, 70));
    }
    p.setPen(QPen(QColor(40, 28, 8, 200), large ? 1.4 : 0.8));
    p.setBrush(face);
    p.drawEllipse(c + shift, capR, capR);

    if (large) {
        // A rim ring and, on the raised button, a moon-like shine; a held button loses its shine.
        p.setPen(QPen(QColor(120, 84, 20, 140), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c + shift, capR - 5, capR - 5);
        if (!pressed) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 90));
            p.drawEllipse(c + QPointF(-r * 0.32, -r * 0.42), r * 0.28, r * 0.16);
        } else {
            QRadialGradient shade(c + shift, capR);
            shade.setColorAt(0.75, QColor(0, 0, 0, 0));
            shade.setColorAt(1.0, QColor(0, 0, 0, 90));
            p.setBrush(shade);
            p.setPen(Qt::NoPen);
            p.drawEllipse(c + shift, capR, capR);
        }
    }
}

void drawPillButton(QPainter& p, const QRectF& cap, bool pressed) {
    const qreal radius = cap.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(4, 6, 14));
    p.drawRoundedRect(cap.adjusted(-2.5, -2.5, 2.5, 2.5), radius + 2.5, radius + 2.5);

    const QRectF face = pressed ? cap.adjusted(0.6, 1.4, -0.6, 0.4) : cap;
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0.0, pressed ? QColor(78, 82, 96) : QColor(172, 178, 194));
    g.setColorAt(1.0, pressed ? QColor(40, 42, 52) : QColor(92, 98, 114));
    p.setPen(QPen(QColor(0, 0, 0, 160), 0.8));
    p.setBrush(g);
    p.drawRoundedRect(face, radius, radius);
    if (!pressed) {
        p.setPen(QPen(QColor(255, 255, 255, 110), 1));
        p.drawLine(QPointF(face.left() + radius, face.top() + 1.5),
                   QPointF(face.right() - radius, face.top() + 1.5));
    }
}

void drawButtons(QPainter& p, bool pressed) {
    for (const ButtonShape& b : buttonShapes()) {
        switch (b.button) {
            case Button::GameA:
            case Button::GameB:
            case Button::Time:
                drawPillButton(p, b.cap, pressed);
                break;
            case Button::Set:
                drawRoundButton(p, b.cap, pressed, false);
                break;
            default:
                drawRoundButton(p, b.cap, pressed, true);
                break;
        }
    }
}

// Labels and marks printed beside the buttons; they lie outside the pressed pictures' areas.
void drawButtonPrint(QPainter& p) {
    const QFont font = printFont(8);
    for (const ButtonShape& b : buttonShapes()) {
        if (b.label.isEmpty()) {
            continue;
        }
        if (b.button == Button::Set) {
            printCentred(p, b.cap.center() + QPointF(0, 16), b.label, printFont(7), kPrint);
            continue;
        }
        QPainterPath text;
        text.addText(0, 0, font, b.label);
        const QRectF r = text.boundingRect();
        const QRectF area = QRectF(buttonArea(b.button));
        const QPointF at(area.left() - 3 - r.right(), b.cap.center().y() - r.center().y());
        p.fillPath(text.translated(at), kPrint);
    }

    // Each post button has a small arrow pointing the way it names: up left, up right, ...
    struct Arrow {
        Button button;
        qreal dx, dy;
    };
    const Arrow arrows[] = {
        {Button::NW, -1, -1}, {Button::NE, 1, -1}, {Button::SW, -1, 1}, {Button::SE, 1, 1}};
    for (const Arrow& a : arrows) {
        const QRectF cap = buttonShape(a.button).cap;
        const QPointF c = cap.center();
        const qreal r = cap.width() / 2 + 10;
        const QPointF tip = c + QPointF(a.dx * r * 0.80, a.dy * r * 0.80);
        const QPointF back = c + QPointF(a.dx * r * 0.62, a.dy * r * 0.62);
        const QPointF side(-a.dy * 4, a.dx * 4);
        QPainterPath arrow;
        arrow.moveTo(tip);
        arrow.lineTo(back + side);
        arrow.lineTo(back - side);
        arrow.closeSubpath();
        p.fillPath(arrow, kGold);
    }
}

// In a window everything clear around the body becomes the colour key, which a half-clear pixel
// would blend into; so every pixel ends either fully clear or fully covered.
void hardenSilhouette(QImage& face) {
    face = face.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < face.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(face.scanLine(y));
        for (int x = 0; x < face.width(); ++x) {
            const int a = qAlpha(line[x]);
            if (a != 255) {
                line[x] = a < 128 ? qRgba(0, 0, 0, 0)
                                  : qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255);
            }
        }
    }
}

}  // namespace

QImage drawFace(const std::vector<SkinRecord>& records, bool buttonsPressed, int scale) {
    QImage face(kFaceWidth * scale, kFaceHeight * scale, QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    QPainter p(&face);
    p.scale(scale, scale);
    drawBody(p);
    drawPlate(p);
    drawBrand(p);
    drawFrame(p);
    drawLcd(p, records);
    drawButtonPrint(p);
    drawButtons(p, buttonsPressed);
    p.end();
    hardenSilhouette(face);
    return face;
}

QImage drawScreenCover(int scale) {
    QImage cover(kLcd.size() * scale, QImage::Format_ARGB32_Premultiplied);
    cover.fill(Qt::transparent);
    QPainter p(&cover);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    // One broad diagonal sheen and a thin one beside it, both barely there.
    QLinearGradient sheen(QPointF(0, 0), QPointF(kLcd.width(), kLcd.height()));
    sheen.setColorAt(0.00, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.16, QColor(255, 255, 255, 16));
    sheen.setColorAt(0.30, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.36, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.40, QColor(255, 255, 255, 10));
    sheen.setColorAt(0.44, QColor(255, 255, 255, 0));
    sheen.setColorAt(1.00, QColor(255, 255, 255, 0));
    p.fillRect(QRect(QPoint(0, 0), kLcd.size()), sheen);
    return cover;
}

}  // namespace mr::skin
