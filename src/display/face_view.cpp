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
        m_mask.reset(renderFace(m_lcd, scale(), size(), m_windowColor, true), key.rgb());
    }
    m_shapeDirty = true;
    applyMask();
}

QRegion FaceView::shownRegion() const {
    if (!m_colorKeyOn) {
        return QRegion(devicePixels(rect(), devicePixelRatioF()));
    }
    return m_mask.shown();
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
    m_mask.reset(renderFace(m_lcd, scale(), size(), m_windowColor, true), m_mask.key());
    m_shapeDirty = true;
    applyMask();
}

void FaceView::applyMask() {
    const QWindow* window = this->window()->windowHandle();
    const WId native = window && window->handle() ? window->winId() : 0;
    if (!m_shapeDirty && native == m_shapedWindow) {
        return;
    }
    const bool applied =
        m_colorKeyOn ? applyWindowShape(*this, m_mask.shown()) : clearWindowShape(*this);
    if (applied) {
        m_shapedWindow = native;
        m_shapeDirty = false;
    }
}

void FaceView::paintEvent(QPaintEvent* event) {
    followDevicePixelRatio();
    QPainter painter(this);
    if (!m_colorKeyOn) {
        paintFace(painter, m_lcd, m_scale, m_windowColor, event->rect());
        return;
    }
    // Each changed rectangle is drawn off screen first, so that the shape learns exactly what the
    // window shows there.
    m_shapeDirty |=
        paintFaceMasked(painter, m_lcd, m_scale, m_windowColor, event->region(), m_mask);
    applyMask();
}

}  // namespace mr
