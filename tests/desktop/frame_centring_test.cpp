// Centring a window by its frame: where its client area goes for a frame of given margins, and
// what a window being opened does with the frames it reads in the orders window managers bring.
#include "desktop/frame_centring.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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

// One thing the window hears while it is being opened, and the place it is sent to (if any).
struct Heard {
    enum Kind { Frame, Announced, Hidden } kind;
    QMargins frame;
    QPoint at;  // where the client stands as it hears it
    std::optional<QPoint> sentTo;
};

Heard frame(QMargins m, QPoint at, std::optional<QPoint> sentTo = std::nullopt) {
    return {Heard::Frame, m, at, sentTo};
}
const Heard kAnnounced{Heard::Announced, {}, {}, std::nullopt};
const Heard kHidden{Heard::Hidden, {}, {}, std::nullopt};

TEST(FrameFollowing, EveryNewFrameReadWhileOpeningPlacesItUntilTheAnnouncedOneHas) {
    // A 448 x 195 dialog on a 1280 x 800 screen. Placed with no frame it stands at p0; with a
    // title bar of 20 and borders of 1, at p1. Before the manager announces its frame, Qt reads
    // it from the tree being built: a frame still 1 x 1 (negative margins) or a client not yet
    // inside its borders (0, 0, 2, 21: placed at half).
    const QMargins none, real{1, 20, 1, 1}, oneByOne{0, 0, -447, -194}, half{0, 0, 2, 21};
    const QPoint p0{416, 302}, p1{416, 312}, pHalf{415, 292}, dragged{100, 100};
    struct Case {
        std::string name;
        QMargins atOpening;
        QPoint openedAt;
        std::vector<Heard> heard;
        bool stillFollowing;
    };
    const std::vector<Case> cases = {
        {"half-built readings, then the announced frame",
         none,
         p0,
         {frame(none, p0), frame(oneByOne, p0), frame(half, p0, pHalf), kAnnounced,
          frame(real, pHalf, p1), frame(real, p1)},
         false},
        {"the frame announced after the last move and expose",
         none,
         p0,
         {frame(none, p0), frame(none, p0), kAnnounced, frame(real, p0, p1), frame(real, p1)},
         false},
        {"the real frame read before it is announced",
         none,
         p0,
         {frame(real, p0, p1), frame(real, p1), kAnnounced, frame(real, p1)},
         false},
        {"moves to earlier places arrive late",
         none,
         p0,
         {frame(half, p0, pHalf), kAnnounced, frame(real, p0, p1), frame(real, pHalf),
          frame(real, p0), frame(real, p1)},
         false},
        {"the frame known at the opening",
         real,
         p1,
         {frame(real, p1), kAnnounced, frame(real, p1)},
         false},
        {"dragged once it stands by its frame, then the frame changes",
         none,
         p0,
         {kAnnounced, frame(real, p0, p1), frame(real, p1), frame(real, dragged),
          frame({2, 30, 2, 2}, dragged)},
         false},
        {"a manager that never announces: only a new frame moves it",
         none,
         p0,
         {frame(half, p0, pHalf), frame(real, pHalf, p1), frame(real, p1), frame(real, dragged)},
         true},
        {"hidden before its frame came", none, p0, {kHidden, frame(real, p0)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFollowing following;
        EXPECT_EQ(following.open({0, 0, 1280, 800}, {448, 195}, c.atOpening), c.openedAt);
        for (std::size_t i = 0; i < c.heard.size(); ++i) {
            const Heard& h = c.heard[i];
            if (h.kind == Heard::Announced) {
                following.announced();
            } else if (h.kind == Heard::Hidden) {
                following.hidden();
            } else {
                EXPECT_EQ(following.heard(h.frame, h.at), h.sentTo) << "step " << i;
            }
        }
        EXPECT_EQ(following.following(), c.stillFollowing);
    }
}

}  // namespace
}  // namespace mr
