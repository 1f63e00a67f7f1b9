#include "desktop/window_shape.h"

#include <qpa/qplatformwindow.h>

#include <QWidget>
#include <QWindow>
#include <QtMath>

namespace mr {

bool applyWindowShape(QWidget& widget, const QRegion& devicePixels) {
    QWindow* window = widget.window()->windowHandle();
    QPlatformWindow* native = window ? window->handle() : nullptr;
    if (!native) {
        return false;
    }
    // Qt's own QWidget::setMask takes whole logical pixels and also clips the widget's painting
    // to the shape; the native window takes device pixels and leaves the painting alone.
    const qreal nativeRatio = native->devicePixelRatio();
    if (qFuzzyCompare(nativeRatio, 1.0)) {
        native->setMask(devicePixels);
        return true;
    }
    // A platform that scales by itself: the shape in its own units, rounded inward.
    QRegion scaled;
    for (const QRect& r : devicePixels) {
        const QRect inner(QPoint(qCeil(r.left() / nativeRatio), qCeil(r.top() / nativeRatio)),
                          QPoint(qFloor((r.right() + 1) / nativeRatio) - 1,
                                 qFloor((r.bottom() + 1) / nativeRatio) - 1));
        if (inner.isValid()) {
            scaled += inner;
        }
    }
    native->setMask(scaled);
    return true;
}

}  // namespace mr
