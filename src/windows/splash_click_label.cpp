/*
 * A left press arms the label; a left release inside its rectangle then runs the callback, and any
 * release disarms it.
 */
#include "windows/splash_click_label.h"

#include <QMouseEvent>

namespace mr {

void SplashClickLabel::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void SplashClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    // Runs last, since the callback may hide the window.
    if (click && m_onClick) {
        m_onClick();
    }
}

}  // namespace mr
