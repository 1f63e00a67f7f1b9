// Centring a window by its frame: where its client area goes for a frame of given margins.
#include <gtest/gtest.h>

#include "display/frame_centring.h"

namespace mr {
namespace {

TEST(FrameCentring, TheFrameIsCentredAndTheClientLiesInside) {
    struct Case {
        QRect area;
        QSize client;
        QMargins frame;  // left, top, right, bottom
        QPoint expected;
    };
    const Case cases[] = {
        // No frame: (1280 - 448) div 2, (800 - 195) div 2.
        {{0, 0, 1280, 800}, {448, 195}, {}, {416, 302}},
        // A title bar of 20 and borders of 1: the frame is 450 x 216 at (415, 292).
        {{0, 0, 1280, 800}, {448, 195}, {1, 20, 1, 1}, {416, 312}},
        // A second screen to the right; odd sizes round toward zero.
        {{1280, 0, 1024, 768}, {101, 51}, {2, 23, 2, 2}, {1280 + 459 + 2, 346 + 23}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(centredClientTopLeft(c.area, c.client, c.frame), c.expected);
    }
}

}  // namespace
}  // namespace mr
