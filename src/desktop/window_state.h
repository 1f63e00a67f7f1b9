#pragma once
// How the main window meets the window system: the program's identity there (application id,
// desktop entry, icon), its first showing at Play and not before, full screen through the window
// manager's or the compositor's own state on the monitor the window is on, size changes that keep
// it on that monitor, drags handed to the window manager wherever it takes them, and, where a
// window cannot place itself (native Wayland), centring left to the compositor.

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

namespace mr {

class FrameCentring;

// The desktop entry's name and StartupWMClass; the X11 WM_CLASS class and the Wayland app id.
inline constexpr char kApplicationId[] = "org.example.moonrambler";

// Application name, desktop file name, and the window icon from the first frame on; call before
// any window is created.
void setApplicationIdentity(const QString& programFolder);

class WindowState {
  public:
    explicit WindowState(QWidget& window);

    // True where windows are placed by the compositor, not by themselves.
    static bool compositorPlaces();

    // The monitor the window is on; before its first showing, the monitor the program starts on.
    QRect monitor() const;

    // Puts the window in its presentation on that monitor and shows it (the first call is the
    // first showing): full screen covers the monitor through the window system's full-screen
    // state; windowed, the window is centred on the monitor by its frame, where the program may
    // place it. On Wayland, natively and through XWayland, a switch between the two maps the
    // window anew.
    void present(bool fullscreen, const QRect& monitor);
    // Before the window is rebuilt for that presentation: where the switch maps the window
    // anew, it leaves the screen now, so that no window manager shows it a moment at its new
    // size with the old picture (KWin did, through XWayland, in the corner of the screen).
    void leaveForSwitch(bool fullscreen);
    bool shown() const { return m_shown; }
    // Shown, and in the window system's full-screen state.
    bool fullScreenShown() const;

    // The windowed window takes a new size. Where the program places its windows, it keeps its
    // centre where it can and then moves just enough to lie inside its monitor's available area.
    // A compositor does not say where it has put a window, and grows it from its corner: a
    // window that grows is mapped anew there, as a change of presentation is, so that the
    // compositor places it whole on a monitor; a smaller one stays where it is.
    void resize(QSize size);

    // A drag by the face: where the window manager or compositor offers to move windows, asks it
    // to and returns true; false where the program moves the window itself.
    bool startSystemMove();

  private:
    QWidget& m_window;
    FrameCentring* m_centring;  // the window's child
    QRect m_startMonitor;
    bool m_shown = false;
};

}  // namespace mr
