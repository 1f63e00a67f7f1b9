#pragma once
// Which of Qt's window systems the program runs on, decided before the application object is
// made. A user's own QT_QPA_PLATFORM always wins. Otherwise, in a Wayland session that also offers
// an X server (XWayland), the program runs as an X client: there a window may place itself, so
// centring and dragging by the face work exactly, as they do for games built on SDL. Native
// Wayland is the fallback when no X server answers; the main window then leaves placement to the
// compositor (see window_state.h).

#include <QByteArray>
#include <QString>

namespace mr {

struct PlatformInputs {
    QByteArray userPlatform;        // QT_QPA_PLATFORM as the user set it; empty when unset
    bool waylandSession = false;    // WAYLAND_DISPLAY set, or XDG_SESSION_TYPE=wayland
    bool xServerReachable = false;  // an X server answers on DISPLAY
};

struct PlatformChoice {
    QByteArray platform;  // the value for QT_QPA_PLATFORM; empty leaves the choice to Qt
    QString reason;       // one line, for the log
};

PlatformChoice choosePlatform(const PlatformInputs& inputs);

// What this process sees: the environment, and whether the X server on DISPLAY answers.
PlatformInputs currentPlatformInputs();

// Chooses for this process and sets QT_QPA_PLATFORM; call before the QApplication is made.
// The choice is logged under the category moonrambler.platform (off unless QT_LOGGING_RULES
// turns it on).
PlatformChoice applyPlatformChoice();

}  // namespace mr
