#include "face_drawing.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace mr::manual {

namespace {

const QColor kLcd(196, 206, 180);
const QColor kLcdInk(34, 40, 36);
const QColor kLcdGhost(186, 196, 170);  // unlit figures, faintly seen
const QColor kCaseTop(46, 58, 96);
const QColor kCaseBottom(24, 30, 56);
const QColor kButtonRed(196, 44, 52);
const QColor kButtonGrey(176, 180, 192);
const QColor kHighlight(255, 196, 0);

const QRectF kScreen(141, 70, 276, 222);

QFont sansFont(qreal pixels, bool bold = true) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(static_cast<int>(pixels));
    font.setBold(bold);
    return font;
}

// Centre of cell (row, column) of the board, in face coordinates.
QPointF cellCentre(int row, int col) {
    const qreal x = kScreen.left() + 18 + (col - 1) * 26.6;
    const qreal y = row == 1 ? 176 : 252;
    return {x, y};
}

int postRow(int post) { return post <= 2 ? 1 : 2; }
int postCol(int post) { return post % 2 == 1 ? 4 : 7; }

// Seven segments a..g for each digit.
constexpr std::array<unsigned, 10> kSegments = {0x3f, 0x06, 0x5b, 0x4f, 0x66,
                                                0x6d, 0x7d, 0x07, 0x7f, 0x6f};

void drawDigit(QPainter& p, QPointF topLeft, qreal w, qreal h, char digit) {
    const qreal t = w * 0.2;  // segment thickness
    const QRectF horizontal[3] = {
        QRectF(topLeft.x() + t * 0.6, topLeft.y(), w - t * 1.2, t),
        QRectF(topLeft.x() + t * 0.6, topLeft.y() + h / 2 - t / 2, w - t * 1.2, t),
        QRectF(topLeft.x() + t * 0.6, topLeft.y() + h - t, w - t * 1.2, t)};
    const QRectF vertical[4] = {
        QRectF(topLeft.x() + w - t, topLeft.y() + t * 0.6, t, h / 2 - t * 0.9),          // b
        QRectF(topLeft.x() + w - t, topLeft.y() + h / 2 + t * 0.3, t, h / 2 - t * 0.9),  // c
        QRectF(topLeft.x(), topLeft.y() + h / 2 + t * 0.3, t, h / 2 - t * 0.9),          // e
        QRectF(topLeft.x(), topLeft.y() + t * 0.6, t, h / 2 - t * 0.9)};                 // f
    const QRectF* segment[7] = {&horizontal[0], &vertical[0], &vertical[1],  &horizontal[2],
                                &vertical[2],   &vertical[3], &horizontal[1]};
    const unsigned lit = digit >= '0' && digit <= '9' ? kSegments[digit - '0'] : 0u;
    p.setPen(Qt::NoPen);
    for (int s = 0; s < 7; ++s) {
        p.setBrush((lit & (1u << s)) != 0 ? kLcdInk : kLcdGhost);
        p.drawRoundedRect(*segment[s], t * 0.3, t * 0.3);
    }
}

void drawHero(QPainter& p, QPointF base, bool down, QColor ink) {
    // A small helmeted rambler seen from the side, holding a scoop toward the track.
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF hip = base + QPointF(0, -14);
    const QPointF neck = base + QPointF(0, -27);
    p.drawLine(hip, neck);
    p.drawLine(hip, base + QPointF(-5, 0));
    p.drawLine(hip, base + QPointF(5, 0));
    const QPointF hand = down ? base + QPointF(10, -6) : base + QPointF(11, -22);
    p.drawLine(neck + QPointF(0, 3), hand);
    p.drawLine(hand, hand + QPointF(4, down ? 4 : -2));
    p.setBrush(ink);
    p.drawEllipse(neck + QPointF(0, -5), 5.2, 5.2);
    p.setBrush(kLcd);
    p.setPen(Qt::NoPen);
    p.drawEllipse(neck + QPointF(1.8, -5.8), 2.4, 2.0);  // the visor
}

void drawObstacle(QPainter& p, QPointF base, QColor ink) {
    // A crater rim beside the track.
    p.setPen(QPen(ink, 2.0));
    p.setBrush(Qt::NoBrush);
    QPainterPath rim;
    rim.moveTo(base + QPointF(-9, 0));
    rim.quadTo(base + QPointF(-6, -12), base + QPointF(0, -12));
    rim.quadTo(base + QPointF(6, -12), base + QPointF(9, 0));
    p.drawPath(rim);
}

void drawItem(QPainter& p, QPointF centre, QColor ink) {
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(centre, 7, 7);
    p.setBrush(kLcd);
    p.drawEllipse(centre + QPointF(-2.5, -2), 1.8, 1.8);
    p.drawEllipse(centre + QPointF(2.2, 2.2), 1.3, 1.3);
}

void drawMissFigure(QPainter& p, QPointF centre, QColor ink) {
    p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * 3.14159265 / 4;
        const QPointF dir(std::cos(a), std::sin(a));
        p.drawLine(centre + dir * 3, centre + dir * 8);
    }
}

void drawText(QPainter& p, const QRectF& box, const QString& text, qreal pixels, QColor ink,
              int flags = Qt::AlignCenter) {
    p.setFont(sansFont(pixels));
    p.setPen(ink);
    p.drawText(box, flags, text);
}

void drawLcd(QPainter& p, const FaceState& s) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(16, 18, 26));
    p.drawRoundedRect(kScreen.adjusted(-10, -10, 10, 10), 8, 8);
    p.setBrush(kLcd);
    p.drawRect(kScreen);

    auto inkIf = [](bool lit) { return lit ? kLcdInk : kLcdGhost; };
    auto labelLit = [&](FaceLabel l) {
        return std::find(s.labels.begin(), s.labels.end(), l) != s.labels.end();
    };

    // Labels: watch labels on the left, game labels on the right.
    const struct {
        FaceLabel label;
        const char* text;
        QRectF box;
    } labels[] = {
        {FaceLabel::Time1, "TIME 1", QRectF(148, 76, 50, 12)},
        {FaceLabel::Time2, "TIME 2", QRectF(148, 90, 50, 12)},
        {FaceLabel::Alarm, "ALARM", QRectF(148, 104, 50, 12)},
        {FaceLabel::Chrono, "CHRONO", QRectF(148, 118, 50, 12)},
        {FaceLabel::Date, "DATE", QRectF(148, 132, 50, 12)},
        {FaceLabel::GameA, "GAME A", QRectF(362, 76, 50, 12)},
        {FaceLabel::GameB, "GAME B", QRectF(362, 90, 50, 12)},
    };
    for (const auto& l : labels) {
        drawText(p, l.box, QString::fromLatin1(l.text), 9, inkIf(labelLit(l.label)),
                 Qt::AlignLeft | Qt::AlignVCenter);
    }
    drawText(p, QRectF(204, 80, 22, 11), QStringLiteral("AM"), 9, inkIf(s.am));
    drawText(p, QRectF(204, 94, 22, 11), QStringLiteral("PM"), 9, inkIf(s.pm));

    // Four digit slots with the colon between the second and the third.
    const qreal digitW = 20;
    const qreal digitH = 38;
    const qreal xs[4] = {230, 256, 292, 318};
    for (int i = 0; i < 4; ++i) {
        drawDigit(p, QPointF(xs[i], 80), digitW, digitH, s.digits[i]);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(inkIf(s.colon));
    p.drawEllipse(QPointF(284, 90), 2.4, 2.4);
    p.drawEllipse(QPointF(284, 108), 2.4, 2.4);

    // The bell and the ten miss marks.
    p.setBrush(inkIf(s.bell));
    QPainterPath bell;
    bell.moveTo(346, 94);
    bell.quadTo(346, 80, 352, 80);
    bell.quadTo(358, 80, 358, 94);
    bell.closeSubpath();
    p.drawPath(bell);
    p.drawEllipse(QPointF(352, 96), 2, 2);
    for (int i = 0; i < 10; ++i) {
        const QPointF c(366 + (i % 5) * 9.5, 114 + (i / 5) * 10);
        p.setBrush(inkIf(i < s.missMarks));
        p.drawEllipse(c, 3.2, 3.2);
    }

    // The two tracks, the posts and the figures.
    p.setPen(QPen(kLcdGhost.darker(108), 1.5, Qt::DashLine));
    for (int row = 1; row <= 2; ++row) {
        const qreal y = cellCentre(row, 1).y() + 10;
        p.drawLine(QPointF(kScreen.left() + 4, y), QPointF(kScreen.right() - 4, y));
    }
    for (int post = 1; post <= 4; ++post) {
        const QPointF cell = cellCentre(postRow(post), postCol(post));
        const QPointF base = cell + QPointF(0, -12);
        drawObstacle(p, cell + QPointF(0, 22), inkIf(s.obstacles[post - 1]));
        const bool heroHere = s.heroes[post - 1];
        drawHero(p, base + QPointF(-4, 0), heroHere && s.heroDown, inkIf(heroHere));
        drawMissFigure(p, cell + QPointF(15, -17), inkIf(s.missFigures[post - 1]));
        if (std::find(s.postNumbers.begin(), s.postNumbers.end(), post) != s.postNumbers.end()) {
            p.setPen(QPen(kButtonRed, 1.6));
            p.setBrush(Qt::white);
            const QPointF tag = cell + QPointF(-20, -26);
            p.drawEllipse(tag, 7, 7);
            drawText(p, QRectF(tag.x() - 7, tag.y() - 7, 14, 14), QString::number(post), 10,
                     kButtonRed);
        }
    }
    for (int row = 1; row <= 2; ++row) {
        for (int col = 1; col <= 10; ++col) {
            drawItem(p, cellCentre(row, col), inkIf(s.items[row - 1][col - 1]));
        }
    }
}

struct ButtonPlace {
    FaceButton button;
    QPointF centre;
    qreal radius;  // round buttons; 0 for the oblong front buttons
    const char* caption;
};

const ButtonPlace kButtons[] = {
    {FaceButton::GameA, {492, 52}, 0, "GAME A"}, {FaceButton::GameB, {492, 92}, 0, "GAME B"},
    {FaceButton::Time, {492, 132}, 0, "TIME"},   {FaceButton::Set, {66, 52}, 0, "SET"},
    {FaceButton::Nw, {66, 176}, 28, "1"},        {FaceButton::Ne, {492, 200}, 28, "2"},
    {FaceButton::Sw, {66, 276}, 28, "3"},        {FaceButton::Se, {492, 300}, 28, "4"},
};

void drawButtons(QPainter& p, const FaceState& s) {
    for (const ButtonPlace& b : kButtons) {
        const bool lit =
            std::find(s.highlighted.begin(), s.highlighted.end(), b.button) != s.highlighted.end();
        if (b.radius > 0) {
            if (lit) {
                p.setPen(QPen(kHighlight, 5));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(b.centre, b.radius + 7, b.radius + 7);
            }
            QLinearGradient shade(b.centre - QPointF(0, b.radius), b.centre + QPointF(0, b.radius));
            shade.setColorAt(0, kButtonRed.lighter(130));
            shade.setColorAt(1, kButtonRed.darker(130));
            p.setPen(QPen(QColor(10, 10, 16), 2));
            p.setBrush(shade);
            p.drawEllipse(b.centre, b.radius, b.radius);
            drawText(p, QRectF(b.centre.x() - 12, b.centre.y() - 12, 24, 24),
                     QString::fromLatin1(b.caption), 16, Qt::white);
            continue;
        }
        const QRectF body(b.centre.x() - 22, b.centre.y() - 7, 44, 14);
        if (lit) {
            p.setPen(QPen(kHighlight, 4));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(body.adjusted(-6, -6, 6, 6), 10, 10);
        }
        p.setPen(QPen(QColor(10, 10, 16), 1.5));
        p.setBrush(b.button == FaceButton::Set ? kButtonGrey.darker(140) : kButtonGrey);
        p.drawRoundedRect(body, 7, 7);
        drawText(p, QRectF(body.left() - 20, body.top() - 16, body.width() + 40, 13),
                 QString::fromLatin1(b.caption), 10, QColor(220, 224, 240));
    }
}

}  // namespace

FaceState allSegmentsLit() {
    FaceState s;
    s.digits = {'8', '8', '8', '8'};
    s.colon = s.am = s.pm = s.bell = true;
    s.labels = {FaceLabel::Time1, FaceLabel::Time2, FaceLabel::Alarm, FaceLabel::Chrono,
                FaceLabel::Date,  FaceLabel::GameA, FaceLabel::GameB};
    s.missMarks = 10;
    s.obstacles = {true, true, true, true};
    for (auto& row : s.items) {
        row.fill(true);
    }
    s.heroes = {true, true, true, true};
    s.missFigures = {true, true, true, true};
    return s;
}

FaceState gameInPlay(int heroPost, int score, FaceLabel game) {
    FaceState s;
    s.labels = {game};
    const int shown = score % 10000;
    const int digits[4] = {shown / 1000, shown / 100 % 10, shown / 10 % 10, shown % 10};
    bool leading = true;
    for (int i = 0; i < 4; ++i) {
        leading = leading && digits[i] == 0 && i < 3;
        s.digits[i] = leading ? ' ' : static_cast<char>('0' + digits[i]);
    }
    s.heroes[heroPost - 1] = true;
    for (int post = 1; post <= 4; ++post) {
        s.obstacles[post - 1] = post != heroPost;
    }
    return s;
}

void drawFace(QPainter& painter, const QRectF& target, const FaceState& state) {
    painter.save();
    const qreal scale = std::min(target.width() / kFaceWidth, target.height() / kFaceHeight);
    painter.translate(target.center() - QPointF(kFaceWidth, kFaceHeight) * scale / 2);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF body(4, 4, kFaceWidth - 8, kFaceHeight - 8);
    QLinearGradient metal(body.topLeft(), body.bottomLeft());
    metal.setColorAt(0, kCaseTop);
    metal.setColorAt(1, kCaseBottom);
    painter.setPen(QPen(QColor(8, 10, 20), 3));
    painter.setBrush(metal);
    painter.drawRoundedRect(body, 30, 30);
    painter.setPen(QPen(QColor(120, 134, 180), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(body.adjusted(8, 8, -8, -8), 24, 24);

    drawText(painter, QRectF(141, 20, 276, 30), QStringLiteral("MOON RAMBLER"), 24,
             QColor(236, 214, 140));
    drawText(painter, QRectF(141, 312, 276, 24), QStringLiteral("Playclock"), 15,
             QColor(170, 182, 220));

    drawLcd(painter, state);
    drawButtons(painter, state);
    painter.restore();
}

QPointF buttonCentre(const QRectF& target, FaceButton button) {
    const qreal scale = std::min(target.width() / kFaceWidth, target.height() / kFaceHeight);
    const QPointF origin = target.center() - QPointF(kFaceWidth, kFaceHeight) * scale / 2;
    for (const ButtonPlace& b : kButtons) {
        if (b.button == button) {
            return origin + b.centre * scale;
        }
    }
    return target.center();
}

}  // namespace mr::manual
