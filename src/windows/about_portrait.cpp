/*
 * Paints the about window's picture entirely in code. drawAboutPortrait creates the image and
 * works from back to front, with sky, moon, ground, handheld and then the border, so later shapes
 * cover earlier ones. The helpers share one QPainter and leave their pen and brush behind, so each
 * step sets what it needs before drawing.
 */
#include "windows/about_portrait.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdint>

namespace mr {

namespace {

// A fixed little generator, so the sky is the same on every run.
class StarSequence {
  public:
    // Returns 0 to bound - 1; bound must be above zero, as it is the divisor. The upper 16 bits
    // are used because the low bits of this kind of generator repeat in short cycles. The state is
    // unsigned, so its overflow wraps in a defined way.
    int next(int bound) {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<int>((m_state >> 16) % static_cast<std::uint32_t>(bound));
    }

  private:
    std::uint32_t m_state = 20261220u;
};

void drawSky(QPainter& p, const QRectF& area) {
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0.0, QColor(4, 12, 34));
    sky.setColorAt(0.7, QColor(22, 38, 92));
    sky.setColorAt(1.0, QColor(58, 52, 110));
    p.fillRect(area, sky);

    // A new sequence for each call restarts from the same state. An extra draw inside the loop
    // would shift all the stars after it.
    StarSequence stars;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 46; ++i) {
        const QPointF at(area.left() + stars.next(static_cast<int>(area.width())),
                         area.top() + stars.next(static_cast<int>(area.height() * 0.72)));
        // Gives 150 to 255; about one star in five then gets the larger radius.
        const int brightness = 150 + stars.next(106);
        const qreal radius = stars.next(5) == 0 ? 1.1 : 0.55;
        p.setBrush(QColor(brightness, brightness, 255));
        p.drawEllipse(at, radius, radius);
    }
}

void drawMoon(QPainter& p, QPointF centre, qreal radius) {
    // The glow reaches full transparency at twice the radius, exactly where its ellipse ends, so
    // no edge shows.
    QRadialGradient glow(centre, radius * 2.0);
    glow.setColorAt(0.0, QColor(255, 240, 180, 90));
    glow.setColorAt(1.0, QColor(255, 240, 180, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 2.0, radius * 2.0);

    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    QPainterPath bite;
    // For a radius of 30 the bite is a circle of 27, moved 16.5 right and 7.5 up, which leaves the
    // crescent on the left and below.
    bite.addEllipse(centre + QPointF(radius * 0.55, -radius * 0.25), radius * 0.9, radius * 0.9);
    const QPainterPath crescent = disc.subtracted(bite);

    QRadialGradient light(centre - QPointF(radius * 0.4, radius * 0.3), radius * 1.3);
    light.setColorAt(0.0, QColor(255, 250, 215));
    light.setColorAt(1.0, QColor(226, 196, 110));
    p.setBrush(light);
    p.drawPath(crescent);

    // A few craters on the lit part.
    p.setBrush(QColor(205, 172, 92));
    const QPainterPath craters = [&] {
        QPainterPath path;
        path.addEllipse(centre + QPointF(-radius * 0.55, -radius * 0.2), radius * 0.16,
                        radius * 0.16);
        path.addEllipse(centre + QPointF(-radius * 0.35, radius * 0.45), radius * 0.11,
                        radius * 0.11);
        path.addEllipse(centre + QPointF(-radius * 0.75, radius * 0.25), radius * 0.07,
                        radius * 0.07);
        // At the present offsets the craters already lie within the crescent; the cut keeps them
        // off the dark part if sizes or positions change.
        return path.intersected(crescent);
    }();
    p.drawPath(craters);
}

void drawHandheld(QPainter& p, const QRectF& body) {
    p.setPen(QPen(QColor(20, 20, 30), 1.0));
    QLinearGradient metal(body.topLeft(), body.bottomLeft());
    metal.setColorAt(0.0, QColor(214, 216, 226));
    metal.setColorAt(1.0, QColor(150, 154, 170));
    p.setBrush(metal);
    p.drawRoundedRect(body, 5, 5);

    // An 80 by 30 body at (18, 122) gets a screen 41.6 by 20 at (37.2, 127); the dark surround
    // reaches 2 further on each side.
    const QRectF screen(body.left() + body.width() * 0.24, body.top() + 5, body.width() * 0.52,
                        body.height() - 10);
    p.setBrush(QColor(40, 44, 60));
    p.drawRoundedRect(screen.adjusted(-2, -2, 2, 2), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 200, 172));
    p.drawRect(screen);
    // Two rows of items and the hero at a post.
    p.setBrush(QColor(40, 44, 40));
    for (int row = 0; row < 2; ++row) {
        // Columns 0, 3, 6 and 9 give four dots a row; the lower row is shifted 4 to the right so
        // the two do not line up.
        for (int col = 0; col < 10; col += 3) {
            const qreal x = screen.left() + 3 + col * (screen.width() - 6) / 10.0;
            const qreal y = screen.top() + screen.height() * (row == 0 ? 0.32 : 0.72);
            p.drawEllipse(QPointF(x + (row == 0 ? 0 : 4), y), 1.2, 1.2);
        }
    }
    p.drawRect(QRectF(screen.left() + screen.width() * 0.4, screen.top() + 3, 2.5, 5));

    // Post buttons on both sides.
    p.setBrush(QColor(196, 42, 48));
    // On an 80 wide body the left buttons centre 9.6 from the edge and reach 12.8, short of the
    // screen's surround at 17.2.
    for (const qreal fx : {0.12, 0.88}) {
        for (const qreal fy : {0.33, 0.72}) {
            p.drawEllipse(QPointF(body.left() + body.width() * fx, body.top() + body.height() * fy),
                          3.2, 3.2);
        }
    }
}

}  // namespace

QImage drawAboutPortrait() {
    // A new QImage holds uninitialised pixels; drawSky comes first and fills the whole area.
    QImage image(kAboutPortraitWidth, kAboutPortraitHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, 0, kAboutPortraitWidth, kAboutPortraitHeight);
    drawSky(p, area);
    drawMoon(p, QPointF(58, 56), 30);

    // The ground, a grey horizon of the moon's own kind.
    QPainterPath ground;
    // The ground uses plain coordinates rather than the size constants, so a change of portrait
    // size has to be carried over here by hand.
    ground.moveTo(0, 118);
    ground.cubicTo(30, 110, 70, 122, 116, 112);
    ground.lineTo(116, 160);
    ground.lineTo(0, 160);
    ground.closeSubpath();
    QLinearGradient dust(QPointF(0, 110), QPointF(0, 160));
    dust.setColorAt(0.0, QColor(120, 118, 130));
    dust.setColorAt(1.0, QColor(60, 58, 72));
    p.setPen(Qt::NoPen);
    p.setBrush(dust);
    p.drawPath(ground);

    drawHandheld(p, QRectF(18, 122, 80, 30));

    // Without antialiasing the border stays one crisp pixel wide.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(150, 170, 210));
    p.setBrush(Qt::NoBrush);
    // An outlined rectangle covers one pixel more than its size, so the - 1 puts the right and
    // bottom lines on the last column and row.
    p.drawRect(QRect(0, 0, kAboutPortraitWidth - 1, kAboutPortraitHeight - 1));
    return image;
}

}  // namespace mr
