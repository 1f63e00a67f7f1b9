/*
 * Finds out which monitors exist, where they lie and which part of each is available, and answers
 * placement questions from that. screenMonitors gathers the list from Qt, correcting the size of
 * scaled Wayland screens, and currentMonitors adds which one is primary, asking RandR first and Qt
 * otherwise. The choosing functions, such as startMonitor, monitorOf and keptInside, work only on
 * the rectangles they are given. The list is read anew on each request, so changes in the monitor
 * setup are picked up.
 */
#include "desktop/monitors.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace mr {

namespace {

// The primary monitor's rectangle as RandR 1.5 reports it, or nullopt when RandR names no
// primary monitor. has is false when the question cannot be asked (not X11, no RandR 1.5).
struct X11Primary {
    bool has = false;
    std::optional<QRect> primary;
};

X11Primary x11Primary() {
    X11Primary result;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        return result;
    }
    xcb_connection_t* c = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) {
        return result;
    }
    using Reply = std::unique_ptr<xcb_randr_get_monitors_reply_t, decltype(&std::free)>;
    // The last argument asks for active monitors only. A server that cannot answer gives a null
    // reply, which leaves has false.
    Reply reply(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, screen->root, 1), nullptr),
        &std::free);
    if (!reply) {
        return result;
    }
    // Set before the search, so that "RandR answered but named no primary" stays distinct from
    // "RandR could not be asked".
    result.has = true;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        if (it.data->primary) {
            result.primary = QRect(it.data->x, it.data->y, it.data->width, it.data->height);
        }
    }
    return result;
}

// The area in pixels that two rectangles share, or 0 when they are apart; widened before
// multiplying so that a large area cannot overflow int.
long long overlap(const QRect& a, const QRect& b) {
    const QRect both = a & b;
    return both.isEmpty() ? 0 : static_cast<long long>(both.width()) * both.height();
}

}  // namespace

// The primary monitor wins, then the one under the pointer, then the first in the list; fallback
// serves only an empty list.
QRect startMonitor(const std::vector<Monitor>& monitors, QPoint pointer, QRect fallback) {
    for (const Monitor& m : monitors) {
        if (m.primary) {
            return m.geometry;
        }
    }
    for (const Monitor& m : monitors) {
        if (m.geometry.contains(pointer)) {
            return m.geometry;
        }
    }
    return monitors.empty() ? fallback : monitors.front().geometry;
}

QRect monitorOf(const QRect& window, const std::vector<Monitor>& monitors, const QRect& current) {
    QRect best = current;
    long long bestArea = 0;
    for (const Monitor& m : monitors) {
        const long long area = overlap(window, m.geometry);
        // Strictly greater, so a tie goes to the earlier monitor, and a window that touches none
        // keeps current.
        if (area > bestArea) {
            bestArea = area;
            best = m.geometry;
        }
    }
    return best;
}

QRect logicalGeometry(const QRect& reported, const std::vector<WaylandOutput>& outputs) {
    for (const WaylandOutput& output : outputs) {
        // Odd Wayland transforms are the quarter turns, plain or flipped, which swap width and
        // height.
        const QSize mode = output.transform % 2 ? output.mode.transposed() : output.mode;
        // A reported size equal to the full mode of a scaled output is in physical pixels and has
        // to be divided: 3840 x 2160 at scale 2 becomes 1920 x 1080. A size that differs from the
        // mode is left as it is.
        if (output.scale > 1 && output.position == reported.topLeft() && mode == reported.size()) {
            return QRect(reported.topLeft(), mode / output.scale);
        }
    }
    return reported;
}

std::vector<ScreenMonitor> screenMonitors() {
    std::vector<ScreenMonitor> monitors;
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Only a scaled screen may be reported wrong; the outputs are read for nothing else.
    std::optional<std::vector<WaylandOutput>> outputs;
    if (std::any_of(screens.begin(), screens.end(),
                    [](const QScreen* s) { return s->devicePixelRatio() > 1; })) {
        outputs = qtWaylandOutputs();
    }
    for (QScreen* screen : screens) {
        const QRect reported = screen->geometry();
        const QRect geometry = outputs ? logicalGeometry(reported, *outputs) : reported;
        QRect available = screen->availableGeometry();
        if (geometry != reported) {
            // The same share of the monitor, in the same logical pixels.
            const double ratio = static_cast<double>(geometry.width()) / reported.width();
            // With the geometry halved, a panel that takes 60 pixels at the top of the reported
            // screen takes 30 here.
            available =
                QRect(geometry.topLeft() + (available.topLeft() - reported.topLeft()) * ratio,
                      available.size() * ratio);
        }
        monitors.push_back({screen, geometry, available});
    }
    return monitors;
}

namespace {

// The start of a span of length size moved as little as it takes to lie inside [low, low +
// room), or, when it is the longer, to cover it.
int keptWithin(int start, int size, int low, int room) {
    // high is the start at which the two far ends meet. A span of 300 in a room of 1000 from 0 may
    // start at 0 to 700, so 900 becomes 700. A span of 1200 gives high = -200 and may start at
    // -200 to 0; the bounds are swapped for it because std::clamp needs the lower one first.
    const int high = low + room - size;
    return size <= room ? std::clamp(start, low, high) : std::clamp(start, high, low);
}

}  // namespace

QPoint keptInside(const QRect& window, const QRect& area) {
    return {keptWithin(window.left(), window.width(), area.left(), area.width()),
            keptWithin(window.top(), window.height(), area.top(), area.height())};
}

std::vector<Monitor> currentMonitors() {
    std::vector<Monitor> monitors;
    const X11Primary x11 = x11Primary();
    const QScreen* qtPrimary = QGuiApplication::primaryScreen();
    for (const ScreenMonitor& m : screenMonitors()) {
        // When RandR answered without a primary, the empty optional equals no rectangle, so no
        // monitor is marked and startMonitor goes on to the pointer. The comparison uses Qt's own
        // geometry, not the corrected one.
        const bool primary = x11.has ? x11.primary == m.screen->geometry() : m.screen == qtPrimary;
        monitors.push_back({m.geometry, primary});
    }
    return monitors;
}

std::optional<ScreenMonitor> monitorOfScreen(const QScreen* screen) {
    for (const ScreenMonitor& m : screenMonitors()) {
        if (m.screen == screen) {
            return m;
        }
    }
    return std::nullopt;
}

// Needs an exact match with the corrected geometry, so a rectangle kept from before a change of
// resolution finds nothing.
std::optional<ScreenMonitor> monitorWithGeometry(const QRect& geometry) {
    for (const ScreenMonitor& m : screenMonitors()) {
        if (m.geometry == geometry) {
            return m;
        }
    }
    return std::nullopt;
}

QRect availableGeometryOf(const QRect& monitor) {
    const std::optional<ScreenMonitor> m = monitorWithGeometry(monitor);
    // A monitor that is no longer found counts as available in full.
    return m ? m->available : monitor;
}

QRect currentStartMonitor() {
    // The fixed rectangle is used only when Qt lists no screen at all.
    return startMonitor(currentMonitors(), QCursor::pos(), QRect(0, 0, 1024, 768));
}

}  // namespace mr
