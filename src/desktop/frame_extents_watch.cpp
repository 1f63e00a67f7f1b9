/*
 * Listens to the raw X11 events passing through Qt and calls back when the frame property of one
 * window is set. watch picks the window and installs the filter on the application, and stop
 * removes it; the filter only observes, so each event continues to Qt.
 */
#include "desktop/frame_extents_watch.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace mr {

namespace {

xcb_atom_t frameExtentsAtom(xcb_connection_t* c) {
    constexpr char kName[] = "_NET_FRAME_EXTENTS";
    using Reply = std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)>;
    // The name's length leaves out the closing zero. xcb hands over a malloc'ed reply, hence
    // std::free, and a null one becomes XCB_ATOM_NONE.
    const Reply reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof(kName) - 1, kName), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

FrameExtentsWatch::FrameExtentsWatch(std::function<void()> announced)
    : m_announced(std::move(announced)) {}

FrameExtentsWatch::~FrameExtentsWatch() { stop(); }

void FrameExtentsWatch::watch(std::uintptr_t window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        return;
    }
    // Asking for the atom waits for the X server, so it is kept after the first success; a failed
    // request is tried again at the next watch.
    if (m_atom == XCB_ATOM_NONE) {
        m_atom = frameExtentsAtom(x11->connection());
    }
    // Calling watch again while the filter is installed just switches to the new window.
    m_window = window;
    if (!m_installed && m_atom != XCB_ATOM_NONE) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_installed = true;
    }
}

void FrameExtentsWatch::stop() {
    // The application object may already be gone when the destructor gets here.
    if (m_installed && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    m_installed = false;
}

bool FrameExtentsWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before the type is
    // compared.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    if (change->window == m_window && change->atom == m_atom &&
        change->state == XCB_PROPERTY_NEW_VALUE) {
        m_announced();
    }
    return false;  // Qt still takes the new frame in
}

}  // namespace mr
