// The units between the program and the desktop: which window system it runs on, which monitor
// "the screen" is, and the main window's presentation there (offscreen platform).

#include "desktop/frame_centring.h"
#include "desktop/monitors.h"
#include "desktop/platform_choice.h"
#include "desktop/window_state.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace mr {
namespace {

// The inputs are plain values, so each session can be tried without running in it. The user's
// choice is tried first, even where it contradicts the session. After that an X server is
// preferred, except in a Wayland session with scaled outputs whose Xft.dpi does not tell X
// programs of the scale: 0 and 96 lead to wayland, 144 and 192 to xcb.
TEST(PlatformChoice, TheUsersChoiceWinsThenXWaylandUnlessScaledUnannouncedThenNativeWayland) {
    struct Case {
        const char* name;
        const char* user;
        bool wayland;
        bool x;
        // 0 stands for no Xft.dpi found, the same value xftDpi returns in that case.
        double xDpi;
        bool scaled;
        const char* platform;
    };
    const Case cases[] = {
        {"user's wayland in an X session", "wayland", false, true, 0, false, "wayland"},
        {"user's xcb in a Wayland session", "xcb", true, false, 0, false, "xcb"},
        {"user's xcb on scaled outputs", "xcb", true, true, 0, true, "xcb"},
        {"user's offscreen", "offscreen", true, true, 0, false, "offscreen"},
        {"Wayland session with XWayland", "", true, true, 0, false, "xcb"},
        {"scaled outputs, no Xft.dpi", "", true, true, 0, true, "wayland"},
        {"scaled outputs, Xft.dpi 96", "", true, true, 96, true, "wayland"},
        {"scaled outputs, Xft.dpi 144", "", true, true, 144, true, "xcb"},
        {"scaled outputs, Xft.dpi 192", "", true, true, 192, true, "xcb"},
        {"Wayland session, no X server", "", true, false, 0, false, "wayland"},
        {"plain X session", "", false, true, 0, false, "xcb"},
        {"plain X session, scale read somehow", "", false, true, 0, true, "xcb"},
        {"nothing at all: left to Qt", "", false, false, 0, false, ""},
    };
    for (const Case& c : cases) {
        const PlatformChoice choice =
            choosePlatform({QByteArray(c.user), c.wayland, c.x, c.xDpi, c.scaled});
        // An empty platform is a result too: nothing is chosen and Qt decides. A reason is
        // expected even then.
        EXPECT_EQ(choice.platform, QByteArray(c.platform)) << c.name;
        EXPECT_FALSE(choice.reason.isEmpty()) << c.name;
    }
}

// Whatever gives no usable number yields 0: a word, a negative value, an empty text or a missing
// entry. The name must match in full, so neither Xft.dpiScale nor the wildcard *dpi counts.
TEST(PlatformChoice, XftDpiIsReadFromTheResourcesAsXrdbWritesThem) {
    struct Case {
        const char* resources;
        double dpi;
    };
    const Case cases[] = {
        {"Xft.dpi:\t192\n", 192},
        {"Xcursor.size:\t24\nXft.dpi:\t120\nXft.hinting:\t1\n", 120},
        {"Xft.dpi: 144", 144},  // no tab, no last newline
        {"Xft.dpi:\t96.5\n", 96.5},
        {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192},  // the last one counts
        {"Xft.dpi:\tlarge\n", 0},
        {"Xft.dpi:\t-192\n", 0},
        {"Xft.dpiScale:\t2\n*dpi:\t192\nXft.antialias:\t1\n", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xftDpi(QByteArrayView(c.resources)), c.dpi) << c.resources;
    }
}

TEST(PlatformChoice, ASetQtPlatformIsLeftAsItIs) {
    // Environment variables belong to the whole process, so the platform is saved here and put
    // back at the end for the tests that follow.
    const QByteArray saved = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Makes the environment look like a Wayland session, so that the platform already set has
    // something to win against.
    qputenv("WAYLAND_DISPLAY", "wayland-mr-none");
    const PlatformChoice choice = applyPlatformChoice();
    EXPECT_EQ(choice.platform, QByteArray("offscreen"));
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", saved);
}

// Two monitors side by side, the right one 1920 x 1080 and the left 1280 x 1024, as in a
// desktop whose primary monitor stands right of the other.
const QRect kLeft(0, 0, 1280, 1024);
// Starts at x 1280, the first column past kLeft, so the two touch without overlapping.
const QRect kRight(1280, 0, 1920, 1080);
// Differs in size from both monitors, so a result equal to it can come from nowhere else.
const QRect kFallback(0, 0, 1024, 768);

// The pointer matters when no monitor is primary. At (5, 1050) it is below the left monitor, 1024
// high, and left of the right one, so the first in the list is taken.
TEST(Monitors, StartOnThePrimaryElseUnderThePointerElseTheFirst) {
    struct Case {
        const char* name;
        std::vector<Monitor> monitors;
        QPoint pointer;
        QRect start;
    };
    const Case cases[] = {
        {"primary on the right, pointer on the left",
         {{kLeft, false}, {kRight, true}},
         {10, 10},
         kRight},
        {"primary on the left, pointer on the right",
         {{kLeft, true}, {kRight, false}},
         {2000, 10},
         kLeft},
        {"no primary, pointer on the right",
         {{kLeft, false}, {kRight, false}},
         {2000, 500},
         kRight},
        {"no primary, pointer on the left", {{kLeft, false}, {kRight, false}}, {5, 1000}, kLeft},
        {"no primary, pointer off both", {{kLeft, false}, {kRight, false}}, {5, 1050}, kLeft},
        {"no monitors", {}, {0, 0}, kFallback},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startMonitor(c.monitors, c.pointer, kFallback), c.start) << c.name;
    }
}

TEST(Monitors, AWindowIsOnTheMonitorHoldingMostOfIt) {
    const std::vector<Monitor> monitors{{kLeft, false}, {kRight, true}};
    struct Case {
        const char* name;
        QRect window;
        QRect monitor;
    };
    const Case cases[] = {
        {"inside the left", {100, 100, 558, 370}, kLeft},
        {"inside the right", {1500, 100, 558, 370}, kRight},
        {"straddling, more on the left", {1000, 100, 558, 370}, kLeft},    // 280 | 278
        {"straddling, more on the right", {1003, 100, 558, 370}, kRight},  // 277 | 281
        {"full screen on the right", kRight, kRight},
        {"out of sight: the current one", {-3200, -1080, 1920, 1080}, kLeft},
    };
    for (const Case& c : cases) {
        // The last argument is the monitor the window was on, returned when the window overlaps
        // none. It is kLeft here although kRight is primary, so falling back to the primary would
        // fail the last case.
        EXPECT_EQ(monitorOf(c.window, monitors, kLeft), c.monitor) << c.name;
    }
}

TEST(Monitors, CentringCountsFromTheMonitorsCorner) {
    // A frameless window, as the main window is.
    const QMargins none;
    // 1280 + (1920 - 558) div 2 = 1961, (1080 - 370) div 2 = 355
    EXPECT_EQ(centredClientTopLeft(kRight, {558, 370}, none), QPoint(1961, 355));
    // A window of the monitor's own size has no margin to share out and lands on its corner, as
    // full screen needs.
    EXPECT_EQ(centredClientTopLeft(kRight, kRight.size(), none), kRight.topLeft());
    // A monitor above and left of the origin; a window larger than the monitor.
    EXPECT_EQ(centredClientTopLeft(QRect(-1280, -200, 1280, 1024), {558, 370}, none),
              QPoint(-919, 127));
    // The margins turn negative and the window overhangs equally on both sides: 100 + (500 - 558)
    // / 2 = 71 and (300 - 370) / 2 = -35.
    EXPECT_EQ(centredClientTopLeft(QRect(100, 0, 500, 300), {558, 370}, none), QPoint(71, -35));
}

// The output is found by its position, and its size then tells which kind of report it is. A size
// equal to the mode, turned if the output is turned, is in pixels and gets divided: 1600 x 2560
// turned is 2560 x 1600, and at scale 2 that makes 1280 x 800. Any other size, such as 1280 x 800
// on the 2560 x 1600 output, is taken as logical and kept. The position is not scaled.
TEST(Monitors, ALogicalSizeReportedInTheOutputsPixelsIsDividedByItsScale) {
    // Outputs as compositors announce them: position, current mode, transform, scale.
    const std::vector<WaylandOutput> outputs{
        {{0, 0}, {2560, 1600}, 0, 2, QString()},     // scale 2
        {{2560, 0}, {1600, 2560}, 1, 2, QString()},  // scale 2, turned a quarter
        {{0, 1600}, {1920, 1080}, 0, 1, QString()},  // scale 1
        {{1920, 1600}, {3840, 2160}, 0, 3, QString()},
    };
    struct Case {
        const char* name;
        QRect reported;
        QRect logical;
    };
    const Case cases[] = {
        {"mutter at 2: the mode", {0, 0, 2560, 1600}, {0, 0, 1280, 800}},
        {"mutter at 2, turned: the turned mode", {2560, 0, 2560, 1600}, {2560, 0, 1280, 800}},
        {"mutter at 3", {1920, 1600, 3840, 2160}, {1920, 1600, 1280, 720}},
        {"KWin or sway at 2: already logical", {0, 0, 1280, 800}, {0, 0, 1280, 800}},
        {"at scale 1 nothing changes", {0, 1600, 1920, 1080}, {0, 1600, 1920, 1080}},
        {"no output stands there", {5000, 0, 2560, 1600}, {5000, 0, 2560, 1600}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(logicalGeometry(c.reported, outputs), c.logical) << c.name;
    }
    // Without a list of outputs there is no scale to divide by, so the report is returned as it
    // came.
    EXPECT_EQ(logicalGeometry(QRect(0, 0, 2560, 1600), {}), QRect(0, 0, 2560, 1600));
}

// Each axis is limited on its own, and the size is never changed. A window 1116 wide at 423 would
// end at 1539, so its left edge goes to 1280 - 1116 = 164, while its top, at -143, comes down to
// 32. For a side longer than the area the limits swap: a height of 1110 may start from 800 - 1110
// = -310 up to 32, so -400 becomes -310, -300 stays and 500 becomes 32.
TEST(Monitors, AWindowIsKeptInsideAnAreaMovedAsLittleAsThatNeeds) {
    // The available area of a 1280 x 800 monitor under a panel 32 high, and of a monitor to the
    // right of it.
    const QRect area(0, 32, 1280, 768);
    // Its left edge is not 0, so the limit must count from there: 1280 + 1920 - 558 = 2642.
    const QRect right(1280, 0, 1920, 1080);
    struct Case {
        const char* name;
        QRect window;
        QRect area;
        QPoint expected;
    };
    const Case cases[] = {
        {"inside already", {100, 100, 558, 370}, area, {100, 100}},
        {"over the top right", {423, -143, 1116, 740}, area, {164, 32}},
        {"under the panel only", {300, 10, 558, 370}, area, {300, 32}},
        {"past the bottom left", {-279, 645, 1116, 740}, area, {0, 60}},
        {"as large as the area", {5, 5, 1280, 768}, area, {0, 32}},
        // A side longer than the area covers it, as near to where it was as that allows.
        {"taller than the area", {100, -400, 558, 1110}, area, {100, -310}},
        {"taller, already covering it", {100, -300, 558, 1110}, area, {100, -300}},
        {"taller, from below", {100, 500, 558, 1110}, area, {100, 32}},
        {"larger both ways", {-500, -400, 1674, 1110}, area, {-394, -310}},
        {"on the monitor to the right", {2900, 900, 558, 370}, right, {2642, 710}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keptInside(c.window, c.area), c.expected) << c.name;
    }
}

TEST(WindowState, HiddenUntilPresentedThenCentredOrFullScreenOnTheGivenMonitor) {
    // Without a frame, pos() is also the corner of the client area, so it can be compared directly
    // with the centred position.
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setFixedSize(558, 370);
    WindowState state(window);
    EXPECT_FALSE(state.shown());
    EXPECT_FALSE(window.isVisible());

    // Placed away from the origin so that centring which ignored the monitor's corner would show:
    // the expected position is (421, 265), not (221, 165).
    const QRect monitor(200, 100, 1000, 700);
    state.present(false, monitor);
    EXPECT_TRUE(state.shown());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), QPoint(200 + (1000 - 558) / 2, 100 + (700 - 370) / 2));
    // windowHandle() is null until the native window exists, so it is read after present has shown
    // the window.
    EXPECT_FALSE(window.windowHandle()->windowStates() & Qt::WindowFullScreen);

    window.setFixedSize(monitor.size());
    state.present(true, monitor);
    EXPECT_TRUE(window.windowHandle()->windowStates() & Qt::WindowFullScreen);

    // Back to windowed after a resize, which drops full screen from the widget's own record:
    // the window system's state is cleared all the same.
    window.setFixedSize(558, 370);
    state.present(false, monitor);
    EXPECT_FALSE(window.windowHandle()->windowStates() & Qt::WindowFullScreen);
    EXPECT_EQ(window.pos(), QPoint(421, 265));
}

TEST(WindowState, ASizeChangeKeepsTheCentreWhereItCanAndStaysInsideTheMonitor) {
    const QRect monitor = QGuiApplication::primaryScreen()->geometry();
    const QRect available = availableGeometryOf(monitor);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setFixedSize(300, 200);
    WindowState state(window);
    // Gives the window a position on the monitor first, since resize works from where the window
    // stands.
    state.present(false, monitor);

    // In the middle: the centre stays where it was.
    const QPoint centre = window.frameGeometry().center();
    state.resize({400, 300});
    EXPECT_EQ(window.size(), QSize(400, 300));
    // One pixel of slack, because the centre of a QRect is computed in whole pixels.
    EXPECT_LE((window.frameGeometry().center() - centre).manhattanLength(), 1);

    // Near the top right corner: moved in just far enough to lie inside.
    window.move(available.right() - 410, available.top() + 10);
    state.resize({500, 350});
    // QRect::right() is the last column inside the rectangle, so the edge itself is one further.
    EXPECT_EQ(window.frameGeometry(),
              QRect(available.right() + 1 - 500, available.top(), 500, 350));

    // Back to a smaller size, the centre kept.
    const QPoint grown = window.frameGeometry().center();
    // The centre kept is the one after the move inward, not the one from before the window grew.
    state.resize({300, 200});
    EXPECT_LE((window.frameGeometry().center() - grown).manhattanLength(), 1);
    EXPECT_TRUE(available.contains(window.frameGeometry()));
}

// Covers a first presentation straight to full screen, with no windowed one before it. Both
// records must agree: the native window's state and the widget's own.
TEST(WindowState, StartsFullScreenWhenFirstPresentedSo) {
    QWidget window(nullptr, Qt::FramelessWindowHint);
    WindowState state(window);
    state.present(true, QRect(0, 0, 800, 600));
    // An assertion that ends the test, since the next line dereferences the handle.
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_TRUE(window.windowHandle()->windowStates() & Qt::WindowFullScreen);
    EXPECT_TRUE(window.isFullScreen());
}

// The position checks above depend on this: where a compositor places the windows, as under
// Wayland, a position asked for by the program need not be the one it gets.
TEST(WindowState, OffscreenPlacesWindowsItself) { EXPECT_FALSE(WindowState::compositorPlaces()); }

}  // namespace
}  // namespace mr
