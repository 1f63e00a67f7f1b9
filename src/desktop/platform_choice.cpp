/*
 * Decides which Qt platform plugin the process starts with and hands the decision to Qt through
 * the environment. applyPlatformChoice gathers facts with currentPlatformInputs, passes them to
 * choosePlatform, which itself touches neither the environment nor a server, and writes the result
 * to QT_QPA_PLATFORM. The facts come from environment variables, a short X connection that reads
 * the DPI resource, and sometimes a Wayland probe. Qt reads the variable while the application
 * object is constructed, so all this has to run before that.
 */
#include "desktop/platform_choice.h"

#include "desktop/wayland_outputs.h"

#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QtGlobal>
#include <cstdlib>
#include <memory>
#include <optional>

namespace mr {

namespace {

Q_LOGGING_CATEGORY(lcPlatform, "moonrambler.platform", QtWarningMsg)

// The scale an X server announces to its clients: 96 dots per inch is 1x.
constexpr double kUnscaledDpi = 96.0;
// Resources are a few kilobytes; more than this is not read (in 32-bit units).
constexpr uint32_t kMostResourceWords = 16384;

struct XServer {
    bool answers = false;
    double dpi = 0;
};

// The connection is opened and closed within this call, and a failure shows only in the result: no
// server leaves answers false, while a server without a readable resource gives answers true and
// dpi 0.
XServer lookAtXServer() {
    XServer result;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        return result;
    }
    // A connection that fails still returns an object, in an error state.
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // The setup and its screens may be read only from a connection without an error, hence this
    // check before the block below.
    result.answers = connection && xcb_connection_has_error(connection) == 0;
    if (result.answers) {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // DISPLAY can name a screen: ":0.1" sets screenNumber to 1, so the iterator moves one
        // step. When the number is beyond the list, rem reaches 0 and the property is not asked
        // for.
        for (int i = 0; i < screenNumber && it.rem; ++i) {
            xcb_screen_next(&it);
        }
        if (it.rem) {
            using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;
            // xcb allocates replies with malloc, so free releases them. With a null error pointer
            // a failed request just yields a null reply.
            Reply reply(
                xcb_get_property_reply(
                    connection,
                    xcb_get_property(connection, 0, it.data->root, XCB_ATOM_RESOURCE_MANAGER,
                                     XCB_ATOM_STRING, 0, kMostResourceWords),
                    nullptr),
                &std::free);
            // A property that does not exist comes back with format 0, which leaves dpi at 0.
            if (reply && reply->format == 8) {
                result.dpi = xftDpi(
                    QByteArrayView(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                   xcb_get_property_value_length(reply.get())));
            }
        }
    }
    if (connection) {
        xcb_disconnect(connection);
    }
    return result;
}

}  // namespace

double xftDpi(QByteArrayView resources) {
    double dpi = 0;
    for (QByteArrayView line :
         QByteArray::fromRawData(resources.data(), resources.size()).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.first(colon).trimmed() != "Xft.dpi") {
            continue;
        }
        bool ok = false;
        // For "Xft.dpi:\t192" the part after the colon trims to 192. A later line "Xft.dpi: abc"
        // fails to parse and puts the result back to 0 instead of keeping 192.
        const double value = line.sliced(colon + 1).trimmed().toDouble(&ok);
        // The last one counts, as it does for the X resource database.
        dpi = ok && value > 0 ? value : 0;
    }
    return dpi;
}

PlatformChoice choosePlatform(const PlatformInputs& inputs) {
    if (!inputs.userPlatform.isEmpty()) {
        return {inputs.userPlatform, QStringLiteral("QT_QPA_PLATFORM is set by the user")};
    }
    if (inputs.xServerReachable) {
        // With a scaled output, an xDpi of 0 or 96 chooses wayland, while 192 goes on to xcb
        // because X clients are then told the scale.
        if (inputs.waylandSession && inputs.waylandScaled && inputs.xDpi <= kUnscaledDpi) {
            return {QByteArrayLiteral("wayland"),
                    QStringLiteral("Wayland session with scaled outputs that the X server does "
                                   "not announce (no Xft.dpi above 96): native Wayland, drawn "
                                   "at the outputs' scale")};
        }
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
    // The user's choice needs no look at either server.
    if (!inputs.userPlatform.isEmpty()) {
        return inputs;
    }
    // In a Wayland session the compositor is asked first and answers while the X server is
    // looked at: the wait for its outputs mostly overlaps that look.
    std::optional<WaylandOutputsProbe> probe;
    // Without DISPLAY the X look returns at once and the scales would change nothing, so no probe
    // is opened.
    if (inputs.waylandSession && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        probe.emplace();
    }
    QElapsedTimer timer;
    timer.start();
    const XServer x = lookAtXServer();
    const double xTime = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    inputs.xServerReachable = x.answers;
    inputs.xDpi = x.dpi;
    // The outputs' scales decide only between an X server that answers without announcing a
    // scale and the compositor.
    if (probe && x.answers && x.dpi <= kUnscaledDpi) {
        timer.restart();
        // No answer within the probe's default time leaves waylandScaled false, and choosePlatform
        // then picks xcb.
        const auto outputs = probe->outputs();
        if (outputs) {
            for (const WaylandOutput& output : *outputs) {
                inputs.waylandScaled = inputs.waylandScaled || output.scale > 1;
            }
        }
        qCInfo(lcPlatform).noquote()
            << "X server looked at in" << QString::number(xTime, 'f', 2) << "ms, then"
            << (outputs ? QStringLiteral("%1 Wayland outputs read").arg(outputs->size())
                        : QStringLiteral("no answer from the Wayland compositor"))
            << "in" << QString::number(static_cast<double>(timer.nsecsElapsed()) / 1e6, 'f', 2)
            << "ms more" << (inputs.waylandScaled ? "(scaled)" : "(not scaled)");
    }
    return inputs;
}

PlatformChoice applyPlatformChoice() {
    QElapsedTimer timer;
    timer.start();
    const PlatformChoice choice = choosePlatform(currentPlatformInputs());
    const double took = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // An empty platform means no display was found; the variable is left alone for Qt to decide.
    if (!choice.platform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", choice.platform);
    }
    qCInfo(lcPlatform).noquote() << "platform"
                                 << (choice.platform.isEmpty() ? "(Qt's own)"
                                                               : choice.platform.constData())
                                 << "-" << choice.reason << "- decided in"
                                 << QString::number(took, 'f', 2) << "ms";
    return choice;
}

}  // namespace mr
