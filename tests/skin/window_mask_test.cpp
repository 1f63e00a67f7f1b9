// The window's shape from a frame: exactly the pixels not in the key colour, kept up to date one
// drawn rectangle at a time.

#include "skin/window_mask.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>

namespace mr {
namespace {

constexpr QRgb kKey = 0xffff00ff;

// A frame of speckled key pixels, rows repeating in places so that bands of several rows form.
QImage speckled(QSize size, quint32 seed) {
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        const int source = (y % 5 == 4) ? y - 1 : y;
        for (int x = 0; x < size.width(); ++x) {
            if (source != y) {
                image.setPixel(x, y, image.pixel(x, source));
                continue;
            }
            const bool key = random.bounded(3) == 0;
            image.setPixel(x, y, key ? kKey : qRgb(random.bounded(256), 10, 10));
        }
    }
    return image;
}

void expectShownExactly(const QRegion& shown, const QImage& frame, QPoint origin) {
    int wrong = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const bool isKey = (frame.pixel(x, y) & RGB_MASK) == (kKey & RGB_MASK);
            wrong += shown.contains(QPoint(x, y) + origin) == isKey;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels whose shape does not follow their colour";
}

TEST(WindowMask, TheShownRegionIsExactlyThePixelsNotInTheKey) {
    for (const QSize size : {QSize(1, 1), QSize(37, 23), QSize(200, 3)}) {
        const QImage frame = speckled(size, 11);
        expectShownExactly(shownRegion(frame, kKey), frame, {});
        const QPoint origin(-7, 40);
        const QRegion placed = shownRegion(frame, kKey, origin);
        expectShownExactly(placed, frame, origin);
        EXPECT_TRUE(placed.boundingRect().isEmpty() ||
                    QRect(origin, size).contains(placed.boundingRect()));
    }
    QImage allKey(8, 8, QImage::Format_RGB32);
    allKey.fill(kKey);
    EXPECT_TRUE(shownRegion(allKey, kKey).isEmpty());
    // A part painted see-through hides its transparent pixels as well as the key colour's.
    QImage argb(4, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, kKey & RGB_MASK);
    argb.setPixel(1, 0, qRgba(255, 0, 254, 255));
    argb.setPixel(2, 0, 0);
    argb.setPixel(3, 0, qRgba(10, 20, 30, 128));
    EXPECT_EQ(shownRegion(argb, kKey), QRegion(1, 0, 1, 1) + QRegion(3, 0, 1, 1));
}

TEST(WindowMask, AnUpdateRecomputesOnlyItsRectangle) {
    QImage frame = speckled({60, 40}, 3);
    WindowMask mask;
    mask.reset(frame, kKey);
    expectShownExactly(mask.shown(), frame, {});

    QImage part(10, 6, QImage::Format_RGB32);
    part.fill(qRgb(1, 2, 3));
    part.setPixel(4, 2, kKey);
    EXPECT_TRUE(mask.update(part, {20, 30}));
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            frame.setPixel(20 + x, 30 + y, part.pixel(x, y));
        }
    }
    expectShownExactly(mask.shown(), frame, {});
    EXPECT_FALSE(mask.update(part, {20, 30})) << "the same pixels again change nothing";
}

}  // namespace
}  // namespace mr
