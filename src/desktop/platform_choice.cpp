#include "desktop/platform_choice.h"

#include <xcb/xcb.h>

#include <QLoggingCategory>
#include <QtGlobal>

namespace mr {

namespace {

Q_LOGGING_CATEGORY(lcPlatform, "moonrambler.platform", QtWarningMsg)

bool xServerAnswers() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        return false;
    }
    // A connection that fails still returns an object, in an error state.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = connection && xcb_connection_has_error(connection) == 0;
    if (connection) {
        xcb_disconnect(connection);
    }
    return ok;
}

}  // namespace

PlatformChoice choosePlatform(const PlatformInputs& inputs) {
    if (!inputs.userPlatform.isEmpty()) {
        return {inputs.userPlatform, QStringLiteral("QT_QPA_PLATFORM is set by the user")};
    }
    if (inputs.xServerReachable) {
        return {QByteArrayLiteral("xcb"),
                inputs.waylandSession
                    ? QStringLiteral("Wayland session with XWayland: running as an X client, "
                                     "where the window can place itself")
                    : QStringLiteral("X server on DISPLAY")};
    }
    if (inputs.waylandSession) {
        return {QByteArrayLiteral("wayland"),
                QStringLiteral("Wayland session without an X server: native Wayland")};
    }
    return {QByteArray(), QStringLiteral("no display found: left to Qt")};
}

PlatformInputs currentPlatformInputs() {
    PlatformInputs inputs;
    inputs.userPlatform = qgetenv("QT_QPA_PLATFORM");
    inputs.waylandSession = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                            qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland");
    // The user's choice needs no probe of the X server.
    inputs.xServerReachable = inputs.userPlatform.isEmpty() && xServerAnswers();
    return inputs;
}

PlatformChoice applyPlatformChoice() {
    const PlatformChoice choice = choosePlatform(currentPlatformInputs());
    if (!choice.platform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", choice.platform);
    }
    qCInfo(lcPlatform).noquote() << "platform"
                                 << (choice.platform.isEmpty() ? "(Qt's own)"
                                                               : choice.platform.constData())
                                 << "-" << choice.reason;
    return choice;
}

}  // namespace mr
