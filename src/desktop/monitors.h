#pragma once
// "The screen" of the main window is the monitor it is on, with that monitor's position on the
// desktop: centring and full screen use its rectangle. Before the window is first shown it is
// the monitor the program starts on: the primary one, or, when no monitor is primary, the one
// under the pointer.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace mr {

struct Monitor {
    QRect geometry;  // in desktop coordinates
    bool primary = false;
};

// The primary monitor; with none primary, the one holding the pointer; else the first. An empty
// list gives fallback.
QRect startMonitor(const std::vector<Monitor>& monitors, QPoint pointer, QRect fallback);

// The monitor that holds the largest part of the window; a window on none of them keeps
// current (for example a window not yet placed).
QRect monitorOf(const QRect& window, const std::vector<Monitor>& monitors, const QRect& current);

// The monitors as the window system reports them now. On X11 the primary flag comes from RandR,
// which may name no primary monitor at all; elsewhere Qt's primary screen is the primary one.
std::vector<Monitor> currentMonitors();

// The monitor the program starts on, from currentMonitors() and the pointer.
QRect currentStartMonitor();

}  // namespace mr
