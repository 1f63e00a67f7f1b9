#include "lcd_figures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace mr::skin {

namespace {

// ---- small outline helpers -------------------------------------------------------------------

QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath p;
    bool first = true;
    for (const QPointF& pt : points) {
        if (first) {
            p.moveTo(pt);
            first = false;
        } else {
            p.lineTo(pt);
        }
    }
    return p;
}

QPainterPath stroked(const QPainterPath& line, qreal width, Qt::PenCapStyle cap = Qt::RoundCap) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line).simplified();
}

QPainterPath ellipse(QPointF centre, qreal rx, qreal ry) {
    QPainterPath p;
    p.addEllipse(centre, rx, ry);
    return p;
}

QPainterPath roundedRect(QRectF r, qreal radius) {
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

QPainterPath unite(std::initializer_list<QPainterPath> parts) {
    QPainterPath all;
    for (const QPainterPath& part : parts) {
        all = all.united(part);
    }
    return all;
}

// A four-pointed twinkle, the sign of a rabbit seeing stars.
QPainterPath sparkle(QPointF c, qreal r) {
    QPainterPath p;
    const qreal in = r * 0.32;
    p.moveTo(c.x(), c.y() - r);
    p.lineTo(c.x() + in, c.y() - in);
    p.lineTo(c.x() + r, c.y());
    p.lineTo(c.x() + in, c.y() + in);
    p.lineTo(c.x(), c.y() + r);
    p.lineTo(c.x() - in, c.y() + in);
    p.lineTo(c.x() - r, c.y());
    p.lineTo(c.x() - in, c.y() - in);
    p.closeSubpath();
    return p;
}

// Figures of the game area are designed facing right at the size of row 1, with the origin at a
// point of the row (a cell's foot on the rail, a pit's floor); this places them on the face.
QTransform placeOnRow(QPointF origin, qreal scale, int facing) {
    QTransform t;
    t.translate(origin.x(), origin.y());
    t.scale(scale * facing, scale);
    return t;
}

// ---- the digits --------------------------------------------------------------------------------

constexpr qreal kSegment = 3.2;  // thickness of a segment
constexpr qreal kSegmentGap = 0.55;
constexpr qreal kSlant = 3.0;  // the top of a digit leans this far to the right

QPainterPath horizontalSegment(qreal x1, qreal x2, qreal y) {
    const qreal h = kSegment / 2;
    x1 += kSegmentGap;
    x2 -= kSegmentGap;
    QPainterPath p;
    p.moveTo(x1, y);
    p.lineTo(x1 + h, y - h);
    p.lineTo(x2 - h, y - h);
    p.lineTo(x2, y);
    p.lineTo(x2 - h, y + h);
    p.lineTo(x1 + h, y + h);
    p.closeSubpath();
    return p;
}

QPainterPath verticalSegment(qreal x, qreal y1, qreal y2) {
    const qreal h = kSegment / 2;
    y1 += kSegmentGap;
    y2 -= kSegmentGap;
    QPainterPath p;
    p.moveTo(x, y1);
    p.lineTo(x + h, y1 + h);
    p.lineTo(x + h, y2 - h);
    p.lineTo(x, y2);
    p.lineTo(x - h, y2 - h);
    p.lineTo(x - h, y1 + h);
    p.closeSubpath();
    return p;
}

// Segments a..g of each digit, the usual way round (a top, then clockwise, g the middle).
constexpr std::array<const char*, 10> kDigitSegments = {
    "abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg",
};

// ---- the figures of the game area --------------------------------------------------------------

QPainterPath leaningEllipse(QPointF centre, qreal rx, qreal ry, qreal degrees) {
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    return t.map(ellipse({0, 0}, rx, ry));
}

// A moon rabbit hopping along the rail, origin at its feet. Alternate cells stretch and tuck the
// legs, so a walking row seems to hop.
QPainterPath rabbit(bool stretched) {
    const QPainterPath body = ellipse({-1.5, -6.4}, 6.2, 4.8);
    const QPainterPath head = ellipse({4.6, -10.8}, 3.7, 3.6);
    const QPainterPath ears = unite({leaningEllipse({2.0, -17.0}, 1.5, 4.4, stretched ? -24 : -14),
                                     leaningEllipse({4.9, -17.6}, 1.4, 4.3, stretched ? -8 : 2)});
    const QPainterPath tail = ellipse({-8.0, -7.8}, 2.0, 2.0);
    const QPainterPath feet =
        stretched
            ? unite({leaningEllipse({-5.4, -1.4}, 3.6, 1.3, 14), ellipse({5.2, -1.7}, 1.8, 1.3)})
            : unite({ellipse({-2.4, -1.3}, 3.8, 1.3), ellipse({3.4, -1.4}, 1.8, 1.3)});
    const QPainterPath eye = ellipse({5.9, -11.3}, 0.95, 1.05);
    return unite({body, head, ears, tail, feet}).subtracted(eye);
}

// The same rabbit on its back on the ground, seeing stars. Origin on the ground.
QPainterPath fallenRabbit() {
    const QPainterPath body = ellipse({0, -4.8}, 6.4, 4.4);
    const QPainterPath head = ellipse({6.8, -3.8}, 3.4, 3.3);
    const QPainterPath ear = leaningEllipse({11.8, -2.0}, 3.9, 1.3, 12);
    const QPainterPath feet = unite(
        {leaningEllipse({-2.8, -10.2}, 1.3, 2.8, -18), leaningEllipse({1.8, -10.4}, 1.3, 2.8, 16)});
    const QPainterPath tail = ellipse({-7.4, -3.6}, 1.7, 1.7);
    const QPainterPath eye = unite({stroked(polyline({{6.4, -5.1}, {8.2, -3.3}}), 0.8),
                                    stroked(polyline({{6.4, -3.3}, {8.2, -5.1}}), 0.8)});
    const QPainterPath stars = unite(
        {sparkle({-5.5, -16.5}, 2.7), sparkle({3.6, -19.0}, 2.3), sparkle({11.0, -12.0}, 2.5)});
    return unite({body, head, ear, feet, tail, stars}).subtracted(eye);
}

// The hero in his space suit, arms raised to hold the bridge plank over his head. Designed facing
// right, 37 units tall, origin at the top of the plank above the middle of his body.
QPainterPath hero() {
    const QPainterPath helmet = ellipse({0, 12.0}, 6.0, 6.0);
    const QPainterPath visor = roundedRect({0.9, 9.0, 4.6, 4.8}, 1.5);
    const QPainterPath torso = roundedRect({-4.5, 18.7, 9.0, 9.6}, 2.0);
    const QPainterPath pack = roundedRect({-8.3, 19.0, 3.2, 8.0}, 1.0);
    const QPainterPath arms =
        unite({stroked(polyline({{-3.8, 20.2}, {-7.8, 13.4}, {-7.0, 4.0}}), 2.5),
               stroked(polyline({{3.8, 20.2}, {7.8, 13.4}, {7.0, 4.0}}), 2.5)});
    const QPainterPath legs = unite({stroked(polyline({{-2.2, 27.8}, {-3.8, 34.6}}), 2.9),
                                     stroked(polyline({{2.2, 27.8}, {3.8, 34.6}}), 2.9)});
    const QPainterPath boots =
        unite({roundedRect({-6.2, 34.0, 4.9, 3.0}, 1.0), roundedRect({2.4, 34.0, 4.9, 3.0}, 1.0)});
    return unite({helmet, torso, pack, arms, legs, boots}).subtracted(visor);
}

QPainterPath heroFigure(int row, int col) {
    const RowLayout& r = rowLayout(row);
    const qreal scale = (r.groundY - r.railY + 1) / 37.0;
    // He looks toward the items that come to him.
    const int facing = -r.direction;
    QPainterPath body = placeOnRow({heroCentreX(row, col), r.railY - 1}, scale, facing).map(hero());
    const qreal gx = cellCentreX(row, col);
    const qreal gh = gapHalfWidth(row);
    const QPainterPath plank = roundedRect({gx - gh, r.railY, 2 * gh, 3.2 * r.scale}, 1.0);
    return body.united(plank);
}

// The bridge plank fallen open: hinged at the far end of the gap, it hangs under the rail.
QPainterPath obstacleFigure(int row, int col) {
    const RowLayout& r = rowLayout(row);
    const qreal gh = gapHalfWidth(row);
    const QPointF hinge(cellCentreX(row, col) + gh * r.direction, r.railY + 1.6 * r.scale);
    constexpr qreal kDrop = 76.0 * std::numbers::pi / 180.0;
    const qreal length = 2 * gh - 1;
    const QPointF end =
        hinge + QPointF(r.direction * length * std::cos(kDrop), length * std::sin(kDrop));
    QPainterPath line;
    const QPointF outside(r.direction * 2.0 * r.scale, 0);
    line.moveTo(hinge + outside);
    line.lineTo(end + outside);
    return unite({stroked(line, 3.2 * r.scale, Qt::FlatCap),
                  ellipse(hinge + outside, 2.0 * r.scale, 2.0 * r.scale)});
}

QPainterPath itemFigure(int row, int col) {
    const RowLayout& r = rowLayout(row);
    return placeOnRow({cellCentreX(row, col), r.railY}, r.scale, r.direction)
        .map(rabbit(col % 2 == 1));
}

QPainterPath missFigure(int row, int col) {
    const RowLayout& r = rowLayout(row);
    // A little larger than a walking rabbit: the miss is the moment the player must see.
    return placeOnRow({missCentreX(row, col), r.groundY - 0.5}, r.scale * 1.2, r.direction)
        .map(fallenRabbit());
}

// ---- the status figures
// --------------------------------------------------------------------------

QPainterPath textFigure(const SkinRecord& record) {
    // Drawn ten times as large and scaled down, so fractional letter sizes keep their shape.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(static_cast<int>(std::lround(record.textSize * 10)));
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::PercentageSpacing, 106);
    QPainterPath text;
    text.addText(0, 0, font, record.text);
    text = QTransform::fromScale(0.1, 0.1).map(text);
    const QRectF ink = text.boundingRect();
    const QPointF shift = QRectF(record.box).center() - ink.center();
    return text.translated(std::round(shift.x()), std::round(shift.y()));
}

QPainterPath bellFigure(QRectF box) {
    QPainterPath bell;
    bell.moveTo(0.20, 0.76);
    bell.cubicTo(0.20, 0.32, 0.30, 0.16, 0.50, 0.16);
    bell.cubicTo(0.70, 0.16, 0.80, 0.32, 0.80, 0.76);
    bell.lineTo(0.93, 0.86);
    bell.lineTo(0.07, 0.86);
    bell.closeSubpath();
    const QPainterPath whole =
        unite({bell, ellipse({0.5, 0.11}, 0.08, 0.08), ellipse({0.5, 0.93}, 0.1, 0.08)});
    QTransform t;
    t.translate(box.x(), box.y());
    t.scale(box.width(), box.height());
    return t.map(whole);
}

QPainterPath colonFigure(QRectF box) {
    // Two dots leaning with the digits.
    const qreal d = 3.2;
    const qreal x = box.center().x();
    const qreal upperY = box.top() + box.height() * 0.32;
    const qreal lowerY = box.top() + box.height() * 0.70;
    const qreal lean = kSlant / kDigitCell.height();
    auto dot = [&](qreal y) {
        const qreal dx = lean * (box.bottom() - y) - kSlant / 2;
        return roundedRect({x + dx - d / 2, y - d / 2, d, d}, 0.6);
    };
    return dot(upperY).united(dot(lowerY));
}

// A miss mark is a small rabbit's head.
QPainterPath missMarkFigure(QRectF box) {
    const qreal s = box.width() / 12.0;
    const QPainterPath mark =
        unite({ellipse({6.0, 8.2}, 3.8, 3.6), leaningEllipse({4.4, 3.4}, 1.3, 3.1, -12),
               leaningEllipse({7.6, 3.4}, 1.3, 3.1, 12)})
            .subtracted(ellipse({7.3, 7.8}, 0.9, 1.0));
    QTransform t;
    t.translate(box.x(), box.y());
    t.scale(s, s);
    return t.map(mark);
}

}  // namespace

QPainterPath digitPath(int digit, QPointF origin) {
    const qreal w = kDigitCell.width() - kSlant;
    const qreal h = kDigitCell.height();
    const qreal left = kSegment / 2 + 0.4;
    const qreal right = w - kSegment / 2 - 0.4;
    const qreal top = kSegment / 2 + 0.4;
    const qreal middle = h / 2;
    const qreal bottom = h - kSegment / 2 - 0.4;

    QPainterPath glyph;
    for (const char* s = kDigitSegments.at(digit); *s != '\0'; ++s) {
        switch (*s) {
            case 'a':
                glyph.addPath(horizontalSegment(left, right, top));
                break;
            case 'b':
                glyph.addPath(verticalSegment(right, top, middle));
                break;
            case 'c':
                glyph.addPath(verticalSegment(right, middle, bottom));
                break;
            case 'd':
                glyph.addPath(horizontalSegment(left, right, bottom));
                break;
            case 'e':
                glyph.addPath(verticalSegment(left, middle, bottom));
                break;
            case 'f':
                glyph.addPath(verticalSegment(left, top, middle));
                break;
            case 'g':
                glyph.addPath(horizontalSegment(left, right, middle));
                break;
        }
    }
    // Lean the digit: x grows toward the top.
    const QTransform slant(1, 0, -kSlant / h, 1, origin.x() + kSlant, origin.y());
    return slant.map(glyph);
}

QPainterPath figurePath(const SkinRecord& record) {
    switch (record.figure) {
        case Figure::NumberGlyph:
            return digitPath(record.value, record.box.topLeft());
        case Figure::DigitSlot:
            return digitPath(8, record.box.topLeft());
        case Figure::Colon:
            return colonFigure(record.box);
        case Figure::Text:
            return textFigure(record);
        case Figure::Bell:
            return bellFigure(record.box);
        case Figure::MissMark:
            return missMarkFigure(record.box);
        case Figure::Hero:
            return heroFigure(record.row, record.col);
        case Figure::Obstacle:
            return obstacleFigure(record.row, record.col);
        case Figure::Item:
            return itemFigure(record.row, record.col);
        case Figure::Miss:
            return missFigure(record.row, record.col);
        default:
            return {};
    }
}

QImage renderFigure(const SkinRecord& record, QColor ink, int scale) {
    QImage image(kFaceWidth * scale, kFaceHeight * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(figurePath(record), ink);
    return image;
}

}  // namespace mr::skin
