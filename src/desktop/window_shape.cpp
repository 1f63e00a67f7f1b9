#include "desktop/window_shape.h"

#include <qpa/qplatformwindow.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtMath>

namespace mr {

namespace {

QPlatformWindow* nativeWindow(QWidget& widget) {
    QWindow* window = widget.window()->windowHandle();
    return window ? window->handle() : nullptr;
}

// Qt's platform window reads an empty region as "no shape"; X11 has a shape of no rectangles,
// set here on Qt's own connection.
bool setEmptyX11Shape(QWidget& widget) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return false;
    }
    const auto window = static_cast<xcb_window_t>(widget.window()->windowHandle()->winId());
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, 0, nullptr);
    xcb_flush(connection);
    return true;
}

}  // namespace

bool applyWindowShape(QWidget& widget, const QRegion& devicePixels) {
    QPlatformWindow* native = nativeWindow(widget);
    if (!native) {
        return false;
    }
    // Qt's own QWidget::setMask takes whole logical pixels and also clips the widget's painting
    // to the shape; the native window takes device pixels and leaves the painting alone.
    const qreal nativeRatio = native->devicePixelRatio();
    QRegion shape;
    if (qFuzzyCompare(nativeRatio, 1.0)) {
        shape = devicePixels;
    } else {
        // A platform that scales by itself: the shape in its own units, rounded inward.
        for (const QRect& r : devicePixels) {
            const QRect inner(QPoint(qCeil(r.left() / nativeRatio), qCeil(r.top() / nativeRatio)),
                              QPoint(qFloor((r.right() + 1) / nativeRatio) - 1,
                                     qFloor((r.bottom() + 1) / nativeRatio) - 1));
            if (inner.isValid()) {
                shape += inner;
            }
        }
    }
    if (shape.isEmpty() && setEmptyX11Shape(widget)) {
        return true;
    }
    native->setMask(shape);
    return true;
}

bool clearWindowShape(QWidget& widget) {
    QPlatformWindow* native = nativeWindow(widget);
    if (!native) {
        return false;
    }
    native->setMask(QRegion());
    return true;
}

}  // namespace mr
