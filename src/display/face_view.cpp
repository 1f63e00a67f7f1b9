#include "display/face_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include "display/face_painter.h"

namespace mr {

FaceView::FaceView(LcdModel& lcd, QWidget* parent) : QWidget(parent), m_lcd(lcd) {
    // Every pixel is painted by us, over the window colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The guard keeps a model that outlives the view from calling into it; the view never
    // touches the model on destruction, as the owner may already have destroyed it.
    m_lcd.setObserver([view = QPointer<FaceView>(this)](const Rect& r) {
        if (view) {
            view->update(QRect(r.left, r.top, r.width, r.height));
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

QImage FaceView::renderFrame() const { return renderFace(m_lcd, size(), m_windowColor); }

QBitmap FaceView::keyMask(const QColor& key) const { return colorKeyMask(renderFrame(), key); }

void FaceView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintFace(painter, m_lcd, m_windowColor, event->rect());
}

}  // namespace mr
