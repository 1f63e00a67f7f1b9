#include "desktop/window_state.h"

#include "desktop/frame_centring.h"
#include "desktop/monitors.h"
#include "desktop/window_icon.h"
#include "desktop/x11_window_hints.h"
#include "skin/zoom.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace mr {

void setApplicationIdentity(const QString& programFolder) {
    const QString id = QString::fromLatin1(kApplicationId);
    QCoreApplication::setApplicationName(id);
    QGuiApplication::setDesktopFileName(id);
    nameDesktopEntryOnX11Windows(QByteArray(kApplicationId));
    setWindowIconAfterFirstFrame(programFolder);
}

WindowState::WindowState(QWidget& window)
    : m_window(window),
      m_centring(new FrameCentring(&window)),
      m_startMonitor(currentStartMonitor()) {}

bool WindowState::compositorPlaces() {
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

QRect WindowState::monitor() const {
    if (!m_shown) {
        return m_startMonitor;
    }
    if (compositorPlaces()) {
        // A window there does not know its place; the compositor tells which output it is on.
        const std::optional<ScreenMonitor> m = monitorOfScreen(m_window.screen());
        return m ? m->geometry : m_startMonitor;
    }
    return monitorOf(m_window.frameGeometry(), currentMonitors(), m_startMonitor);
}

namespace {

void setFullScreen(QWidget& widget, bool on) {
    QWindow* handle = widget.windowHandle();
    if (!handle) {
        const Qt::WindowStates states = widget.windowState();
        widget.setWindowState(on ? states | Qt::WindowFullScreen : states & ~Qt::WindowFullScreen);
        return;
    }
    // The platform window's states are the truth: resizing a widget drops full screen from its
    // own record while the window system still has the window full screen.
    const Qt::WindowStates states = handle->windowStates();
    handle->setWindowStates(on ? states | Qt::WindowFullScreen : states & ~Qt::WindowFullScreen);
}

}  // namespace

void WindowState::leaveForSwitch(bool fullscreen) {
    const QWindow* handle = m_window.windowHandle();
    const bool wasFullScreen = handle && (handle->windowStates() & Qt::WindowFullScreen);
    if (!m_shown || wasFullScreen == fullscreen || !(compositorPlaces() || onXWayland())) {
        return;
    }
    // A compositor applies a new state with the first frame the window commits after
    // acknowledging it, and a window whose size the skin has already set draws none: the window
    // is mapped anew in the new state instead, as at its first showing.
    m_window.hide();
    m_shown = false;
    if (onXWayland()) {
        // XWayland's window managers place a window by where it was made, and may ignore its
        // later moves (weston's puts a window leaving full screen back where it had it, 32
        // pixels off each time): a native window of its own is made anew too.
        m_window.windowHandle()->destroy();
    }
}

void WindowState::present(bool fullscreen, const QRect& monitor) {
    leaveForSwitch(fullscreen);
    if (compositorPlaces()) {
        // Qt takes a window's output from its place in Qt's own coordinates, and asks the
        // compositor for full screen on that output: the window goes to the monitor's screen.
        if (const std::optional<ScreenMonitor> m = monitorWithGeometry(monitor)) {
            m_window.move(m->screen->geometry().topLeft());
            m_window.setScreen(m->screen);
        }
    }
    if (fullscreen) {
        // On the monitor first, so that the window manager covers that one; with none, the
        // place and size are the full screen.
        m_centring->release();
        if (!compositorPlaces()) {
            m_window.move(monitor.topLeft());
        }
        setFullScreen(m_window, true);
    } else {
        setFullScreen(m_window, false);
        if (!compositorPlaces()) {
            m_centring->centreOn(monitor);
        }
    }
    if (!m_shown) {
        m_shown = true;
        m_window.show();
        // Not every window manager gives a window mapped anew the keyboard: it asks for it, as
        // the user's own key or click brought it there.
        m_window.activateWindow();
    }
}

bool WindowState::fullScreenShown() const {
    const QWindow* handle = m_window.windowHandle();
    return m_shown && handle && (handle->windowStates() & Qt::WindowFullScreen);
}

void WindowState::resize(QSize size) {
    const QSize old = m_window.size();
    if (size == old) {
        return;
    }
    m_centring->release();
    if (!m_shown) {
        m_window.setFixedSize(size);
        return;
    }
    if (compositorPlaces()) {
        m_window.setFixedSize(size);
        if (size.width() > old.width() || size.height() > old.height()) {
            m_window.hide();
            m_window.show();
        }
        return;
    }
    // The frame keeps its centre, then comes inside the available area; pos() and move() are
    // the frame's corner.
    const QRect frame = m_window.frameGeometry();
    const QSize grownFrame = frame.size() + (size - old);
    const QRect kept(keptCentre(frame, grownFrame), grownFrame);
    m_window.move(keptInside(kept, availableGeometryOf(monitor())));
    m_window.setFixedSize(size);
}

bool WindowState::startSystemMove() {
    // On X11 Qt asks through _NET_WM_MOVERESIZE and says no where the window manager does not
    // offer it (or there is none).
    QWindow* window = m_window.windowHandle();
    return window && window->startSystemMove();
}

}  // namespace mr
