/*
 * Centres a window in up to two passes: centreOn places it with the margins known now and arms
 * m_pending, then the event filter places it once more when the margins turn out different.
 */
#include "display/frame_centring.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace mr {

// A 400x300 client with margins of 4 and a 30 title in a 1000x800 area at the origin: the frame is
// 408x334, so the client goes to (300, 263).
QPoint centredClientTopLeft(const QRect& area, QSize client, const QMargins& frame) {
    const int frameWidth = client.width() + frame.left() + frame.right();
    const int frameHeight = client.height() + frame.top() + frame.bottom();
    return {area.left() + (area.width() - frameWidth) / 2 + frame.left(),
            area.top() + (area.height() - frameHeight) / 2 + frame.top()};
}

FrameCentring::FrameCentring(QWidget* window) : QObject(window), m_window(window) {}

QMargins FrameCentring::currentFrame() const {
    const QWindow* handle = m_window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void FrameCentring::place() {
    // Recorded before the move, as the events setGeometry causes are compared with it.
    m_placedWith = currentFrame();
    m_window->setGeometry(
        QRect(centredClientTopLeft(m_area, m_window->size(), m_placedWith), m_window->size()));
}

void FrameCentring::centreOn(const QRect& area) {
    m_area = area;
    if (!m_window->windowHandle()) {
        // Forces the native window into being, so that there is a QWindow to watch.
        m_window->winId();
    }
    if (QWindow* handle = m_window->windowHandle()) {
        handle->removeEventFilter(this);
        handle->installEventFilter(this);
    }
    m_pending = true;
    place();
}

bool FrameCentring::eventFilter(QObject* watched, QEvent* event) {
    // The frame arrives with the window manager's framing, which the window sees as it is
    // shown, exposed or moved; the first frame that differs from the one used places it again.
    const QEvent::Type type = event->type();
    if (m_pending && (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Show ||
                      type == QEvent::Resize)) {
        if (currentFrame() != m_placedWith) {
            // Cleared first, so that the events of this placement cannot start another.
            m_pending = false;
            place();
        }
    }
    if (type == QEvent::Hide) {
        // A later showing without centreOn keeps its position.
        m_pending = false;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace mr
