#pragma once
// What the program tells an X11 window manager beyond what Qt does: the desktop entry each window
// belongs to (task bars and window lists match a window to its launcher by it), and that a title
// bar without buttons may still be closed from the desktop. Also whether the X server is XWayland.
// Everything here does nothing on other platforms.

#include <QByteArray>

class QWidget;

namespace mr {

// Names the desktop entry (_KDE_NET_WM_DESKTOP_FILE, _GTK_APPLICATION_ID) on the native window of
// every top-level window from now on, as each is created. Call once, with the application object.
void nameDesktopEntryOnX11Windows(const QByteArray& desktopEntry);

// A title bar with no buttons, as the window's flags ask, that the window manager may still close
// (Alt+F4, a task bar's close). Qt's hints for such a title bar allow moving and resizing only,
// and window managers that honour them refuse every close. Call before each showing.
void allowCloseWithoutButtons(QWidget& window);

// Whether the program runs as an X client of XWayland, where a Wayland compositor manages the
// windows: its outputs carry XWayland's names.
bool onXWayland();

}  // namespace mr
