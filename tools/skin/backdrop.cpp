/*
 * Paints two pictures with QPainter: the opaque sky-and-moon backdrop and the title logo on a
 * transparent ground. drawBackdrop works from back to front, sky, stars, moon, ground, and the
 * order matters because each later layer hides parts of the earlier ones. The drawing helpers use
 * 1920 x 1080 coordinates; the painter's scale turns them into larger pictures. Moon, band and
 * logo corner are shared constants, so the layers stay in step with each other. Each helper that
 * scatters things starts its own Dice with its own seed, so a change in one does not reshuffle the
 * others.
 */
#include "backdrop.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace mr::skin {

namespace {

// A small fixed-seed generator of our own, so every build draws the same sky.
class Dice final {
  public:
    // The seed must not be zero: shifts and exclusive-ors of zero give zero, and next() would
    // return 0 for ever.
    explicit Dice(std::uint32_t seed) : m_state(seed) {}
    // 0 <= value < 1
    double next() {
        // Each call advances the state, so adding or dropping a single draw changes all the values
        // that follow it.
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // Only the low 24 bits are used. The largest result is 0xFFFFFF / 0x1000000, just under 1.
        return (m_state & 0xFFFFFF) / double(0x1000000);
    }
    double between(double lo, double hi) { return lo + (hi - lo) * next(); }

  private:
    std::uint32_t m_state;
};

// drawStars also measures from this point to keep its bright stars off the moon.
constexpr QPointF kMoonCentre{1530, 270};
// The logo's corner of the screen (Config.ini puts it bottom left), kept free of craters.
constexpr qreal kLogoCornerWidth = 520;
// The galaxy's band crosses the sky rising to the right.
constexpr QPointF kBandCentre{900, 520};
constexpr qreal kBandTiltDegrees = -28;
// The same tilt in radians for std::cos and std::sin, as QPainter::rotate takes degrees. Since y
// grows downward, a negative angle rises to the right.
constexpr qreal kBandTilt = kBandTiltDegrees * std::numbers::pi / 180;
constexpr qreal kMoonRadius = 150;

// The first fill is opaque and covers the whole picture, which drawBackdrop relies on: its new
// image holds undefined pixels.
void drawSky(QPainter& p) {
    QLinearGradient sky(0, 0, 0, kBackdropSize.height());
    sky.setColorAt(0.0, QColor(3, 5, 16));
    sky.setColorAt(0.65, QColor(10, 14, 36));
    sky.setColorAt(1.0, QColor(22, 26, 54));
    p.fillRect(QRect(QPoint(0, 0), kBackdropSize), sky);

    // A faint band of the galaxy across the sky, from lower left to upper right.
    p.save();
    p.translate(kBandCentre);
    p.rotate(kBandTiltDegrees);
    QRadialGradient band(QPointF(0, 0), 1000);
    band.setColorAt(0.0, QColor(90, 100, 150, 46));
    band.setColorAt(1.0, QColor(90, 100, 150, 0));
    // Squashes the round glow across the band, after the rotation so that it follows the tilt: the
    // radius stays 1000 along the band and becomes 160 across it. The rectangle reaches at least
    // as far as the gradient's clear outer stop, so its edges do not show.
    p.scale(1.0, 0.16);
    p.fillRect(QRectF(-1200, -1000, 2400, 2000), band);
    p.restore();
}

void drawStars(QPainter& p) {
    Dice dice(20240607u);
    p.setPen(Qt::NoPen);
    // Many faint ones, thicker along the band.
    for (int i = 0; i < 1800; ++i) {
        qreal x = dice.between(0, kBackdropSize.width());
        // 0.86 * 1080 is about 929, down among the crests of the far ridge. The ground is painted
        // later and covers the stars that fall below its outline.
        qreal y = dice.between(0, kBackdropSize.height() * 0.86);
        if (i % 3 == 0) {
            // Pull a third of them toward the band's line.
            const qreal along = dice.between(-1100, 1100);
            // The second factor, between 0 and 1, shrinks the offset, so these stars crowd toward
            // the middle of the band.
            const qreal across = dice.between(-70, 70) * dice.next();
            // Turns band coordinates into picture coordinates. With along = 1000 and across = 0
            // the star lands near (900 + 883, 520 - 469) = (1783, 51), up on the right.
            x = kBandCentre.x() + along * std::cos(kBandTilt) - across * std::sin(kBandTilt);
            y = kBandCentre.y() + along * std::sin(kBandTilt) + across * std::cos(kBandTilt);
        }
        const qreal r = dice.between(0.35, 1.15);
        const int a = static_cast<int>(dice.between(50, 230));
        const bool warm = dice.next() < 0.25;
        p.setBrush(warm ? QColor(255, 232, 200, a) : QColor(214, 226, 255, a));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    // A few bright ones with a glow and four rays.
    for (int i = 0; i < 24; ++i) {
        const QPointF c(dice.between(0, kBackdropSize.width()),
                        dice.between(0, kBackdropSize.height() * 0.8));
        // Within 150 * 1.6 = 240 of the moon's centre the star is dropped, so 24 is an upper
        // limit. The skip comes before the size is drawn, so moving or resizing the moon can also
        // change the bright stars after it.
        if (QLineF(c, kMoonCentre).length() < kMoonRadius * 1.6) {
            continue;
        }
        const qreal r = dice.between(2.0, 4.5);
        QRadialGradient glow(c, r * 3);
        glow.setColorAt(0.0, QColor(255, 255, 255, 180));
        glow.setColorAt(0.25, QColor(200, 216, 255, 60));
        glow.setColorAt(1.0, QColor(200, 216, 255, 0));
        p.setBrush(glow);
        p.drawEllipse(c, r * 3, r * 3);
        p.setPen(QPen(QColor(230, 236, 255, 70), 0.7));
        p.drawLine(c - QPointF(r * 2.6, 0), c + QPointF(r * 2.6, 0));
        p.drawLine(c - QPointF(0, r * 2.6), c + QPointF(0, r * 2.6));
        // Without this the next star's glow would get an outline in the ray colour.
        p.setPen(Qt::NoPen);
    }
    // One shooting star.
    QLinearGradient trail(QPointF(330, 180), QPointF(520, 270));
    trail.setColorAt(0.0, QColor(255, 255, 255, 0));
    trail.setColorAt(1.0, QColor(255, 255, 255, 170));
    // The gradient has the same end points as the line, so the trail fades from its bright head at
    // (520, 270) to nothing at the other end.
    p.setPen(QPen(QBrush(trail), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(330, 180), QPointF(520, 270));
    p.setPen(Qt::NoPen);
}

void drawMoon(QPainter& p) {
    p.setPen(Qt::NoPen);
    QRadialGradient halo(kMoonCentre, kMoonRadius * 3);
    halo.setColorAt(0.0, QColor(220, 226, 255, 70));
    // The disc's edge lies at 150 / 450 = 0.33 of the halo's radius, so this stop sits just
    // outside it and the brighter centre is hidden behind the opaque disc.
    halo.setColorAt(0.35, QColor(160, 176, 230, 28));
    halo.setColorAt(1.0, QColor(160, 176, 230, 0));
    p.setBrush(halo);
    p.drawEllipse(kMoonCentre, kMoonRadius * 3, kMoonRadius * 3);

    QPainterPath disc;
    disc.addEllipse(kMoonCentre, kMoonRadius, kMoonRadius);
    QRadialGradient light(kMoonCentre + QPointF(-40, -50), kMoonRadius * 1.4);
    light.setColorAt(0.0, QColor(250, 248, 236));
    light.setColorAt(1.0, QColor(196, 194, 182));
    p.fillPath(disc, light);

    p.save();
    // Craters can cross the edge: a centre up to 138 out with a radius near 20 would reach about
    // 158, past the disc's 150. The outer restore lifts the clip again before the ground is drawn.
    p.setClipPath(disc);
    // The dark seas, soft-edged.
    const struct {
        qreal x, y, rx, ry;
    } seas[] = {{-40, -50, 58, 44}, {30, -20, 46, 40}, {-60, 30, 40, 34},
                {40, 60, 52, 30},   {-10, 10, 30, 24}, {80, -70, 26, 22}};
    for (const auto& s : seas) {
        const QPointF c = kMoonCentre + QPointF(s.x, s.y);
        p.save();
        p.translate(c);
        // A radial gradient is round, so each sea is drawn as a circle of radius rx and flattened;
        // the first becomes 58 x 44.
        p.scale(1.0, s.ry / s.rx);
        QRadialGradient sea(QPointF(0, 0), s.rx);
        sea.setColorAt(0.0, QColor(150, 150, 146, 130));
        sea.setColorAt(0.7, QColor(150, 150, 146, 90));
        sea.setColorAt(1.0, QColor(150, 150, 146, 0));
        p.setBrush(sea);
        p.drawEllipse(QPointF(0, 0), s.rx, s.rx);
        p.restore();
    }
    // Craters: a shaded rim toward the light, a bright one away from it.
    Dice dice(77u);
    for (int i = 0; i < 30; ++i) {
        const qreal angle = dice.between(0, 2 * std::numbers::pi);
        // The square root spreads the craters evenly over the area instead of crowding them at the
        // centre: a draw of 0.25 gives half the greatest distance, and a quarter of the area lies
        // inside that.
        const qreal dist = std::sqrt(dice.next()) * kMoonRadius * 0.92;
        const QPointF c = kMoonCentre + QPointF(std::cos(angle) * dist, std::sin(angle) * dist);
        const qreal r = dice.between(3, i < 4 ? 20 : 10);
        p.setBrush(QColor(120, 118, 110, 70));
        p.drawEllipse(c, r, r);
        p.setBrush(QColor(255, 255, 246, 70));
        // Shifted to the lower right, this circle reaches about 1.1 r there and leaves a dark rim
        // at the upper left, matching the disc's light from that side. The smaller floor drawn
        // next covers the middle.
        p.drawEllipse(c + QPointF(r * 0.25, r * 0.25), r * 0.75, r * 0.75);
        p.setBrush(QColor(170, 168, 160, 80));
        p.drawEllipse(c + QPointF(r * 0.1, r * 0.1), r * 0.6, r * 0.6);
    }
    // Darker toward the edge of the disc.
    QRadialGradient limb(kMoonCentre, kMoonRadius);
    limb.setColorAt(0.7, QColor(0, 0, 20, 0));
    limb.setColorAt(1.0, QColor(0, 0, 20, 80));
    p.fillPath(disc, limb);
    p.restore();
}

// One ridge of the lunar horizon: gentle waves with a lighter rim where the moon catches it.
void drawRidge(QPainter& p, qreal baseY, qreal height, QColor top, QColor bottom, int seed) {
    Dice dice(seed);
    const qreal phase1 = dice.between(0, 6.28);
    const qreal phase2 = dice.between(0, 6.28);
    QPainterPath ridge;
    ridge.moveTo(0, kBackdropSize.height());
    // The step must divide the width, as 1920 / 8 = 240 does, so that the last point falls on the
    // right edge.
    for (int x = 0; x <= kBackdropSize.width(); x += 8) {
        // The factor stays between 0.1 and 1.0, so the crest lies from baseY - height to baseY -
        // 0.1 * height: 860 to 932 for the far ridge.
        const qreal y = baseY - height * (0.55 + 0.3 * std::sin(x / 260.0 + phase1) +
                                          0.15 * std::sin(x / 90.0 + phase2));
        ridge.lineTo(x, y);
    }
    ridge.lineTo(kBackdropSize.width(), kBackdropSize.height());
    ridge.closeSubpath();
    QLinearGradient g(0, baseY - height, 0, kBackdropSize.height());
    g.setColorAt(0.0, top);
    g.setColorAt(1.0, bottom);
    p.fillPath(ridge, g);
    p.strokePath(ridge, QPen(QColor(200, 204, 226, 34), 1.2));
}

// The far ridge goes first, because the near one is opaque and overlaps its foot.
void drawGround(QPainter& p) {
    drawRidge(p, 940, 80, QColor(36, 39, 58), QColor(22, 24, 38), 5);
    drawRidge(p, 1020, 60, QColor(54, 56, 66), QColor(18, 19, 24), 11);
    // Craters in the near ground, flattened by the view.
    Dice dice(31u);
    for (int i = 0; i < 14; ++i) {
        const QPointF c(dice.between(40, 1880), dice.between(1000, 1066));
        if (c.x() < kLogoCornerWidth) {
            continue;  // the logo stands in the bottom left corner
        }
        const qreal rx = dice.between(18, 60);
        const qreal ry = rx * 0.22;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(14, 15, 20, 150));
        p.drawEllipse(c, rx, ry);
        p.setPen(QPen(QColor(150, 154, 176, 90), 1.2));
        p.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, counterclockwise from three o'clock. From 200
        // over 140 degrees is the lower rim, the one nearer the viewer.
        p.drawArc(QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry), 200 * 16, 140 * 16);
    }
}

}  // namespace

QImage drawBackdrop(int scale) {
    QImage image(kBackdropSize * scale, QImage::Format_RGB32);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    drawSky(p);
    drawStars(p);
    drawMoon(p);
    drawGround(p);
    return image;
}

// Lays out the text first, because the image size follows from its measured outlines; painting
// starts only once both paths are in place.
QImage drawLogo(int scale) {
    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(34);
    title.setWeight(QFont::Bold);
    title.setItalic(true);
    title.setLetterSpacing(QFont::PercentageSpacing, 108);
    QFont line(title);
    line.setPixelSize(13);
    line.setItalic(false);
    line.setLetterSpacing(QFont::PercentageSpacing, 140);

    QPainterPath name;
    name.addText(0, 0, title, QStringLiteral("MOON RAMBLER"));
    QPainterPath maker;
    maker.addText(0, 0, line, QStringLiteral("PLAYCLOCK  \u00B7  MR-50"));

    constexpr qreal kPad = 32;
    constexpr qreal kMoon = 30;
    const qreal textLeft = kPad + 2 * kMoon + 16;
    const QRectF nameBox = name.boundingRect();
    const QRectF makerBox = maker.boundingRect();
    // addText sets the baseline at y = 0, so most of the outline has negative y. Subtracting the
    // box's own corner puts the ink exactly at x = 108, y = 44.
    name.translate(textLeft - nameBox.left(), kPad + 12 - nameBox.top());
    // Uses the name's box after its move, so the name has to be placed first.
    maker.translate(textLeft + 2 - makerBox.left(),
                    name.boundingRect().bottom() + 10 - makerBox.top());

    const QRectF ink = name.boundingRect().united(maker.boundingRect());
    // The height leaves room for the crescent even beside low text: at least 32 + 60 + 32 = 124.
    // Sizes are rounded up before scaling, so each scale keeps the same proportions.
    const QSize size(static_cast<int>(std::ceil(ink.right() + kPad)),
                     static_cast<int>(std::ceil(std::max(ink.bottom(), kPad + 2 * kMoon) + kPad)));
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);

    // The crescent.
    const QPointF c(kPad + kMoon, size.height() / 2.0);
    QPainterPath moon;
    moon.addEllipse(c, kMoon, kMoon);
    QPainterPath bite;
    // The bite spans -12 to 39 across from the centre, past the moon's own 30, so the crescent
    // opens to the right and slightly upward.
    bite.addEllipse(c + QPointF(kMoon * 0.45, -kMoon * 0.25), kMoon * 0.85, kMoon * 0.85);
    const QPainterPath crescent = moon.subtracted(bite);
    QRadialGradient gold(c + QPointF(-kMoon * 0.5, 0), kMoon * 1.4);
    gold.setColorAt(0.0, QColor(255, 240, 170));
    gold.setColorAt(1.0, QColor(214, 168, 70));
    // A stroke is centred on the outline, so the fill that follows covers its inner half and 2.5
    // units of shadow remain outside. The lettering below is edged the same way, stroke before
    // fill.
    p.strokePath(crescent, QPen(QColor(0, 0, 0, 90), 5));
    p.fillPath(crescent, gold);

    // The name with a dark edge, so it reads on stars and on a light sky alike.
    p.strokePath(name, QPen(QColor(0, 0, 10, 140), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient cream(0, name.boundingRect().top(), 0, name.boundingRect().bottom());
    cream.setColorAt(0.0, QColor(255, 250, 232));
    cream.setColorAt(1.0, QColor(226, 200, 130));
    p.fillPath(name, cream);
    p.strokePath(maker, QPen(QColor(0, 0, 10, 120), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(maker, QColor(200, 208, 236));
    return image;
}

}  // namespace mr::skin
