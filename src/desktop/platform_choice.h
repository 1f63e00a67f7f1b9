#pragma once
// Which of Qt's window systems the program runs on, decided before the application object is
// made. A user's own QT_QPA_PLATFORM always wins. Otherwise, in a Wayland session that also offers
// an X server (XWayland), the program runs as an X client: there a window may place itself, so
// centring and dragging by the face work exactly, as they do for games built on SDL. Native
// Wayland is the fallback when no X server answers, and the choice where the compositor scales
// its outputs but the X server does not say so (no Xft.dpi above 96): there an X client would be
// drawn at 1x and enlarged by the compositor, blurred. The main window then leaves placement to
// the compositor (see window_state.h).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace mr {

struct PlatformInputs {
    QByteArray userPlatform;        // QT_QPA_PLATFORM as the user set it; empty when unset
    bool waylandSession = false;    // WAYLAND_DISPLAY set, or XDG_SESSION_TYPE=wayland
    bool xServerReachable = false;  // an X server answers on DISPLAY
    double xDpi = 0;                // the X server's Xft.dpi resource; 0 when it sets none
    bool waylandScaled = false;     // an output of the Wayland compositor has a scale above 1
};

struct PlatformChoice {
    QByteArray platform;  // the value for QT_QPA_PLATFORM; empty leaves the choice to Qt
    QString reason;       // one line, for the log
};

PlatformChoice choosePlatform(const PlatformInputs& inputs);

// The Xft.dpi value of X resources as the RESOURCE_MANAGER property holds them ("name:\tvalue"
// lines); 0 when there is none or it is no number.
double xftDpi(QByteArrayView resources);

// What this process sees: the environment, whether the X server on DISPLAY answers and the scale
// it announces, and, only where that decides, the scales of the Wayland compositor's outputs
// (a short connection of its own).
PlatformInputs currentPlatformInputs();

// Chooses for this process and sets QT_QPA_PLATFORM; call before the QApplication is made.
// The choice is logged under the category moonrambler.platform (off unless QT_LOGGING_RULES
// turns it on), with the time the look at the outputs took.
PlatformChoice applyPlatformChoice();

}  // namespace mr
