#pragma once
// What the program tells an X11 window manager beyond what Qt does: the desktop entry each window
// belongs to (task bars and window lists match a window to its launcher by it), and which buttons
// a title bar has, if any, and whether the desktop may close the window. Also whether the X server
// is XWayland. Everything here does nothing on other platforms.

#include <QByteArray>

class QWidget;

namespace mr {

// Names the desktop entry (_KDE_NET_WM_DESKTOP_FILE, _GTK_APPLICATION_ID) on the native window of
// every top-level window from now on, as each is created. Call once, with the application object.
void nameDesktopEntryOnX11Windows(const QByteArray& desktopEntry);

// The buttons of a window's title bar, for window managers that honour the Motif hints (xfwm4,
// KWin, mutter), which show the functions a window allows as its buttons. Qt's hints for a title
// bar without buttons name no decorations, so that window managers add their own (a window menu),
// and allow moving and resizing only; with a close box Qt allows resizing too and asks for a
// window menu. Either way the window is moved, and neither resized, minimised nor maximised.
enum class TitleButtons {
    None,       // no buttons at all; the desktop cannot close the window either
    CloseOnly,  // the close box; the desktop may close the window (Alt+F4, a task bar's close)
};
// Call as the window is made and before it is mapped (its showEvent), at each showing: window
// managers read the hints as they map a window.
void askTitleButtons(QWidget& window, TitleButtons buttons);

// Whether the program runs as an X client of XWayland, where a Wayland compositor manages the
// windows: its outputs carry XWayland's names.
bool onXWayland();

}  // namespace mr
