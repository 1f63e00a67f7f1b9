#include "desktop/monitors.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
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
    Reply reply(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, screen->root, 1), nullptr),
        &std::free);
    if (!reply) {
        return result;
    }
    result.has = true;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        if (it.data->primary) {
            result.primary = QRect(it.data->x, it.data->y, it.data->width, it.data->height);
        }
    }
    return result;
}

long long overlap(const QRect& a, const QRect& b) {
    const QRect both = a & b;
    return both.isEmpty() ? 0 : static_cast<long long>(both.width()) * both.height();
}

}  // namespace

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
        if (area > bestArea) {
            bestArea = area;
            best = m.geometry;
        }
    }
    return best;
}

std::vector<Monitor> currentMonitors() {
    std::vector<Monitor> monitors;
    const X11Primary x11 = x11Primary();
    const QScreen* qtPrimary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        const bool primary = x11.has ? x11.primary == geometry : screen == qtPrimary;
        monitors.push_back({geometry, primary});
    }
    return monitors;
}

QRect currentStartMonitor() {
    return startMonitor(currentMonitors(), QCursor::pos(), QRect(0, 0, 1024, 768));
}

}  // namespace mr
