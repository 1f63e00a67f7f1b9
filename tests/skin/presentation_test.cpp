// The presentation's arithmetic: centring, the game offsets, the logo's corners and the bounds
// on what a skin may ask for.
#include "skin/presentation.h"

#include <gtest/gtest.h>

#include <climits>

namespace mr {
namespace {

// Feeds inputs and expected results to the functions that centre a window, read a game offset, put
// a logo in a corner and limit the sizes and places a skin asks for. The tests share no state, so
// their order does not matter. Most expected numbers come from one setting, a face of 558 by 370
// on a screen of 1920 by 1080.
TEST(Centring, ScreenMinusWindowDivTwoTowardZero) {
    struct Case {
        QSize screen;
        QSize window;
        QPoint topLeft;
    };
    const Case cases[] = {
        {{1920, 1080}, {558, 370}, {681, 355}}, {{1920, 1080}, {1920, 1080}, {0, 0}},
        {{500, 370}, {558, 370}, {-29, 0}},  // (500 - 558) / 2
        {{501, 371}, {558, 370}, {-28, 0}},  // -57 / 2 rounds toward zero
        {{1921, 1081}, {558, 370}, {681, 355}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(centredTopLeft(c.screen, c.window), c.topLeft)
            << c.screen.width() << "x" << c.screen.height();
    }
}

TEST(GameOffset, IntegersOtherThanZeroStandTheRestCentre) {
    struct Case {
        const char* text;
        int offset;
    };
    // Screen 1920, face 558: centred is 681.
    const Case cases[] = {
        {"Center", 681}, {"center", 681}, {"0", 681},     {"$0", 681},      {"", 681},
        {"abc", 681},    {"12.5", 681},   {"-20", -20},   {"100", 100},     {"$10", 16},
        {"0x10", 16},    {" 7 ", 7},      {"3000", 3000}, {"-3000", -3000},
    };
    // "$10" and "0x10" are both hexadecimal and give 16. "12.5" is no integer, so it centres just
    // as a word does: (1920 - 558) / 2 = 681.
    for (const auto& c : cases) {
        EXPECT_EQ(gameOffset(QString::fromUtf8(c.text), 1920, 558), c.offset) << c.text;
    }
    EXPECT_EQ(gameOffset("Center", 500, 558), -29);
    EXPECT_EQ(gameOffset("Center", 1080, 370), 355);
}

TEST(LogoCorner, FourCornersAndAnythingElseStays) {
    const QSize screen(1920, 1080);
    const QSize logo(100, 50);
    const QPoint previous(33, 44);
    struct Case {
        int position;
        QPoint topLeft;
    };
    // The right edge leaves 1920 - 100 = 1820 and the bottom edge 1080 - 50 = 1030. For 7 and -1
    // the previous point comes back unchanged.
    const Case cases[] = {{0, {0, 0}},       {1, {1820, 0}}, {2, {0, 1030}},
                          {3, {1820, 1030}}, {7, previous},  {-1, previous}};
    for (const auto& c : cases) {
        EXPECT_EQ(logoTopLeft(c.position, screen, logo, previous), c.topLeft) << c.position;
    }
}

TEST(SkinBounds, ClientSizesTheWindowCanTake) {
    EXPECT_EQ(usableClientSize(558, 370), QSize(558, 370));
    EXPECT_EQ(usableClientSize(0, 0), QSize(kMinClientSide, kMinClientSide));
    EXPECT_EQ(usableClientSize(-100, 370), QSize(kMinClientSide, 370));
    EXPECT_EQ(usableClientSize(INT_MAX, INT_MIN), QSize(kMaxClientSide, kMinClientSide));
}

TEST(SkinBounds, ElementPlacesCannotOverflow) {
    EXPECT_EQ(skinRect(10, 20, 30, 40, {681, 355}), (Rect{691, 375, 30, 40}));
    // INT_MAX + 681 does not fit an int, so the sum must not be formed in one before it is
    // limited. A negative height becomes 0.
    EXPECT_EQ(skinRect(INT_MAX, INT_MIN, INT_MAX, -5, {681, -355}),
              (Rect{kMaxPlace, -kMaxPlace, kMaxPlace, 0}));
    EXPECT_EQ(skinRect(0, 0, 1, 1, {INT_MAX, INT_MIN}), (Rect{kMaxPlace, -kMaxPlace, 1, 1}));
}

}  // namespace
}  // namespace mr
