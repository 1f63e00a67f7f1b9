#pragma once
// The window's shape handed to the window system. The only place that reaches through Qt's
// private platform API: QWidget::setMask takes whole logical pixels and clips the widget's
// painting too, while the native window takes device pixels and leaves the painting alone.

#include <QRegion>

class QWidget;

namespace mr {

// Gives the top-level window of widget the shape, in device pixels of its client area. An empty
// region is an empty shape: nothing of the window shows (on X11 a shape of no rectangles; where
// a platform has no such shape, the window's transparent pixels do it). Platforms without shaped
// windows ignore it. True when a native window took it.
bool applyWindowShape(QWidget& widget, const QRegion& devicePixels);

// Takes the shape away: the whole window shows. True when a native window took it.
bool clearWindowShape(QWidget& widget);

}  // namespace mr
