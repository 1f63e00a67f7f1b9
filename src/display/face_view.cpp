#include "display/face_view.h"

#include "desktop/window_shape.h"
#include "skin/face_painter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>

namespace mr {

FaceView::FaceView(LcdModel& lcd, QWidget* parent) : QWidget(parent), m_lcd(lcd) {
    // Every pixel is painted by us, over the window colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The guard keeps a model that outlives the view from calling into it; the view never
    // touches the model on destruction, as the owner may already have destroyed it.
    m_lcd.setObserver([view = QPointer<FaceView>(this)](El e, const Rect& r) {
        if (view) {
            view->update(view->m_scale.toWindow(e, r));
        }
    });
}

void FaceView::setWindowColor(const QColor& color) {
    if (color == m_windowColor) {
        return;
    }
    m_windowColor = color;
    update();
}

FaceScale FaceView::scale() const { return m_scale.withDevicePixelRatio(devicePixelRatioF()); }

void FaceView::setScale(const FaceScale& scale) {
    m_scale = scale.withDevicePixelRatio(devicePixelRatioF());
    preparePictures(m_lcd, m_scale);
    if (m_colorKeyOn) {
        resetMask();
    }
    update();
}

void FaceView::followDevicePixelRatio() {
    if (m_scale.devicePixelRatio() != devicePixelRatioF()) {
        setScale(m_scale);
    }
}

void FaceView::setColorKey(bool on, const QColor& key) {
    m_colorKeyOn = on;
    if (on) {
        // The key now; the shape from the next whole frame (see mask()).
        m_mask.reset(QImage(), key.rgb());
        m_maskStale = true;
    }
    m_shapeDirty = true;
    // Taking the shape away, or widening it, goes to the window at once; the new shape follows
    // with the repaint (see updateShape).
    updateShape(false);
    update();
}

QRegion FaceView::shownRegion() const {
    if (!m_colorKeyOn) {
        return QRegion(devicePixels(rect(), devicePixelRatioF()));
    }
    return mask().shown();
}

const WindowMask& FaceView::mask() const {
    if (m_maskStale) {
        m_mask.reset(renderFace(m_lcd, scale(), size(), m_windowColor, true), m_mask.key());
        m_maskStale = false;
    }
    return m_mask;
}

QImage FaceView::renderFrame() const {
    return renderFace(m_lcd, scale(), size(), m_windowColor, m_colorKeyOn);
}

void FaceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_colorKeyOn) {
        resetMask();
    }
}

void FaceView::resetMask() {
    // Built when it is next needed: a size change and a new scale come together, and the
    // repaint that follows usually draws the whole view anyway.
    m_maskStale = true;
    m_shapeDirty = true;
    // The shape follows with the repaint of the whole view (see updateShape).
    update();
}

void FaceView::updateShape(bool painted) {
    const QWindow* window = this->window()->windowHandle();
    const WId native = window && window->handle() ? window->winId() : 0;
    if (native != m_shapedWindow) {
        // A native window made anew has no shape yet: all of it reaches the window.
        m_shapedWindow = native;
        m_windowShape.reset();
        m_shapeDirty = true;
    }
    if (!m_shapeDirty || native == 0) {
        return;
    }
    if (!m_colorKeyOn) {
        if (clearWindowShape(*this)) {
            m_windowShape.reset();
            m_shapeDirty = false;
        }
        return;
    }
    // The shape clips what reaches the window: a pixel that leaves it keeps whatever colour the
    // window's buffer had there, and compositors of XWayland show the whole buffer, shape or
    // not (black and pieces of the full-screen picture stayed in the corners). So the shape
    // first widens to hold the old shape, the new one and whatever the window grew by, for the
    // frame being drawn to make every see-through pixel transparent, and narrows to the new
    // shape once that frame has gone to the window.
    const QRect all = devicePixels(rect(), devicePixelRatioF());
    if (m_windowShape) {
        const QRegion grown = QRegion(all).subtracted(QRect(QPoint(0, 0), m_shapedSize));
        const QRegion widened = *m_windowShape | mask().shown() | grown;
        if (widened != *m_windowShape) {
            if (!applyWindowShape(*this, widened)) {
                return;
            }
            m_windowShape = widened;
        }
    }
    if (!painted) {
        return;  // the repaint that makes the see-through pixels transparent is still to come
    }
    m_shapedSize = all.size();
    m_shapeDirty = false;
    if (!m_settlePending && m_windowShape != mask().shown()) {
        m_settlePending = true;
        // Queued: the frame is flushed to the window before the event loop runs again.
        QMetaObject::invokeMethod(this, &FaceView::settleShape, Qt::QueuedConnection);
    }
}

void FaceView::settleShape() {
    m_settlePending = false;
    const QWindow* window = this->window()->windowHandle();
    const WId native = window && window->handle() ? window->winId() : 0;
    if (!m_colorKeyOn || m_shapeDirty || native != m_shapedWindow) {
        return;  // the next repaint brings the shape up to date
    }
    if (applyWindowShape(*this, mask().shown())) {
        m_windowShape = mask().shown();
    }
}

void FaceView::paintEvent(QPaintEvent* event) {
    followDevicePixelRatio();
    QPainter painter(this);
    if (!m_colorKeyOn) {
        paintFace(painter, m_lcd, m_scale, m_windowColor, event->rect());
        updateShape(true);
        return;
    }
    // Each changed rectangle is drawn off screen first, so that the shape learns exactly what the
    // window shows there.
    if (m_maskStale) {
        if (QRegion(rect()).subtracted(event->region()).isEmpty()) {
            // A paint of the whole view makes the whole shape: the stale one is not built first.
            m_mask.reset(QImage(), m_mask.key());
            m_maskStale = false;
        } else {
            mask();
        }
    }
    m_shapeDirty |=
        paintFaceMasked(painter, m_lcd, m_scale, m_windowColor, event->region(), m_mask);
    updateShape(true);
}

}  // namespace mr
