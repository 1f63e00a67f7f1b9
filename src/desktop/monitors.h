#pragma once
// "The screen" of the main window is the monitor it is on, with that monitor's position on the
// desktop: centring, full screen and size changes use its rectangle. Before the window is first
// shown it is the monitor the program starts on: the primary one, or, when no monitor is
// primary, the one under the pointer.

#include "desktop/wayland_outputs.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

class QScreen;

namespace mr {

struct Monitor {
    QRect geometry;  // in desktop coordinates, logical pixels
    bool primary = false;
};

// One of Qt's screens as a monitor: its rectangle and its available area (without panels and
// docks), both in logical pixels.
struct ScreenMonitor {
    QScreen* screen = nullptr;
    QRect geometry;
    QRect available;
};

// A screen's rectangle in logical pixels. At scales above 1 some compositors (mutter without
// fractional scaling) report an output's logical size as its mode, and Qt passes that on: a
// rectangle standing where such an output does, with the size of its turned mode, is that size
// divided by the scale. Anything else is left as it is.
QRect logicalGeometry(const QRect& reported, const std::vector<WaylandOutput>& outputs);

// The primary monitor; with none primary, the one holding the pointer; else the first. An empty
// list gives fallback.
QRect startMonitor(const std::vector<Monitor>& monitors, QPoint pointer, QRect fallback);

// The monitor that holds the largest part of the window; a window on none of them keeps
// current (for example a window not yet placed).
QRect monitorOf(const QRect& window, const std::vector<Monitor>& monitors, const QRect& current);

// Where a window (its frame, on the desktop) goes so that it lies inside area, moved as little as
// that needs: in a direction where it is longer than the area it covers the area instead.
QPoint keptInside(const QRect& window, const QRect& area);

// The monitors as the window system reports them now, in logical pixels. On X11 the primary
// flag comes from RandR, which may name no primary monitor at all; elsewhere Qt's primary screen
// is the primary one.
std::vector<Monitor> currentMonitors();

// Qt's screens now, in logical pixels.
std::vector<ScreenMonitor> screenMonitors();

// The screen that is that Qt screen now, or that has that rectangle; nullopt when none is.
std::optional<ScreenMonitor> monitorOfScreen(const QScreen* screen);
std::optional<ScreenMonitor> monitorWithGeometry(const QRect& geometry);

// The available area (without panels and docks) of the monitor with that rectangle; the
// rectangle itself when no monitor has it.
QRect availableGeometryOf(const QRect& monitor);

// The monitor the program starts on, from currentMonitors() and the pointer.
QRect currentStartMonitor();

}  // namespace mr
