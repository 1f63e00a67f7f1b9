#include "desktop/frame_centring.h"

#include "desktop/monitors.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace mr {

namespace {

// A reading with a negative margin is the half-built tree, not a frame.
bool isFrame(const QMargins& m) {
    return m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
}

}  // namespace

QPoint centredClientTopLeft(const QRect& area, QSize client, const QMargins& frame) {
    const int frameWidth = client.width() + frame.left() + frame.right();
    const int frameHeight = client.height() + frame.top() + frame.bottom();
    return {area.left() + (area.width() - frameWidth) / 2 + frame.left(),
            area.top() + (area.height() - frameHeight) / 2 + frame.top()};
}

QPoint FrameFollowing::open(const QRect& area, QSize client, const QMargins& frame) {
    m_area = area;
    m_client = client;
    m_following = true;
    m_announced = false;
    m_placedByAnnounced = false;
    return placeWith(isFrame(frame) ? frame : QMargins());
}

void FrameFollowing::announced() {
    if (m_following) {
        m_announced = true;
    }
}

std::optional<QPoint> FrameFollowing::heard(const QMargins& frame, QPoint clientTopLeft) {
    if (!m_following || !isFrame(frame)) {
        return std::nullopt;
    }
    if (frame != m_placedWith) {
        m_placedByAnnounced = m_announced;
        return placeWith(frame);
    }
    if (m_announced && !m_placedByAnnounced) {
        m_placedByAnnounced = true;  // the frame read before the announcement was the real one
    }
    if (m_placedByAnnounced && clientTopLeft == m_asked) {
        m_following = false;
    }
    return std::nullopt;
}

void FrameFollowing::hidden() { m_following = false; }

QPoint FrameFollowing::placeWith(const QMargins& frame) {
    m_placedWith = frame;
    m_asked = centredClientTopLeft(m_area, m_client, frame);
    return m_asked;
}

FrameCentring::FrameCentring(QWidget* window)
    : QObject(window), m_window(window), m_monitor(currentStartMonitor), m_extents([this] {
          // Qt takes the new frame in after this event: read it once that is done.
          m_following.announced();
          QMetaObject::invokeMethod(this, &FrameCentring::check, Qt::QueuedConnection);
      }) {}

QMargins FrameCentring::currentFrame() const {
    const QWindow* handle = m_window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void FrameCentring::place(QPoint clientTopLeft) {
    m_window->setGeometry(QRect(clientTopLeft, m_window->size()));
}

void FrameCentring::centreOn(const QRect& area) {
    // A window not made yet (or whose native window was let go to be made anew) is made as it
    // is shown, where it is placed now: one made first and moved before its first showing was
    // seen, under openbox, to stand where Qt did not know it to be, so that a drag made it jump.
    if (m_window->windowHandle() && m_window->windowHandle()->handle()) {
        follow();
    } else {
        m_window->removeEventFilter(this);
        m_window->installEventFilter(this);
    }
    place(m_following.open(area, m_window->size(), currentFrame()));
}

void FrameCentring::follow() {
    QWindow* handle = m_window->windowHandle();
    handle->removeEventFilter(this);
    handle->installEventFilter(this);
    m_extents.watch(handle->winId());
}

void FrameCentring::release() {
    m_following.hidden();
    stop();
}

void FrameCentring::check() {
    const QWindow* handle = m_window->windowHandle();
    if (!handle || !m_following.following()) {
        return;
    }
    if (const auto to = m_following.heard(currentFrame(), handle->position())) {
        place(*to);
    }
    if (!m_following.following()) {
        stop();
    }
}

void FrameCentring::stop() { m_extents.stop(); }

bool FrameCentring::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        // The window is made by now and is about to be mapped: its frame can be followed.
        if (event->type() == QEvent::Show) {
            m_window->removeEventFilter(this);
            if (m_following.following() && m_window->windowHandle()) {
                follow();
            }
        }
        return QObject::eventFilter(watched, event);
    }
    // The frame arrives with the window manager's framing, which the window sees as it is
    // shown, exposed or moved, and with the manager's announcement (see FrameExtentsWatch).
    switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Resize:
            check();
            break;
        case QEvent::Hide:
            m_following.hidden();
            stop();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace mr
