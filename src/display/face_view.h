#pragma once
// The widget that shows the handheld's face: it paints an LcdModel at a FaceScale (the zoom, the
// face's place, and the screen's device pixel ratio, which it follows by itself) and repaints only
// the rectangles the model reports as changed. With a colour key on, every repaint also brings
// the window's shape up to date for what it drew, so that every see-through pixel of the
// window's buffer is transparent too. It owns no state of the face beyond the window
// colour, the scale and that shape.

#include "core/lcd/lcd_model.h"
#include "skin/window_mask.h"
#include "skin/zoom.h"

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <optional>

namespace mr {

class FaceView final : public QWidget {
    Q_OBJECT
  public:
    // Takes the model's observer; the model may outlive the view.
    explicit FaceView(LcdModel& lcd, QWidget* parent = nullptr);

    // The colour wherever no picture covers the client area.
    void setWindowColor(const QColor& color);
    QColor windowColor() const { return m_windowColor; }

    // The zoom and the face's place; the device pixel ratio given is replaced by the screen's.
    // Gets the pictures the new scale needs ready and repaints everything.
    void setScale(const FaceScale& scale);
    // The scale as painted now, with the screen's device pixel ratio.
    FaceScale scale() const;

    // On: every pixel drawn in exactly the key colour is left out of the top-level window's
    // shape, from now on at every repaint. Off: the window has no shape.
    void setColorKey(bool on, const QColor& key = {});
    bool colorKeyOn() const { return m_colorKeyOn; }
    // The part of the view the shape shows, in device pixels (all of it with the key off).
    QRegion shownRegion() const;

    // The frame as it is painted now, in device pixels.
    QImage renderFrame() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Follows a change of the screen's device pixel ratio (a move to another monitor).
    void followDevicePixelRatio();
    void resetMask();
    // The shape of what is drawn, built from a whole frame if the face changed as a whole since.
    const WindowMask& mask() const;
    // Brings the native window's shape up to what is drawn, widening it at once and, after a
    // paint, narrowing it once the frame has gone to the window.
    void updateShape(bool painted);
    void settleShape();

    LcdModel& m_lcd;
    QColor m_windowColor = Qt::black;
    FaceScale m_scale;
    bool m_colorKeyOn = false;
    // Built when first needed after a change of the whole face (see mask()).
    mutable WindowMask m_mask;
    mutable bool m_maskStale = false;
    // The native window that last took the shape, so that a new one gets it too, the shape it
    // has (none: all of the window shows) and the view's size in device pixels then.
    WId m_shapedWindow = 0;
    std::optional<QRegion> m_windowShape;
    QSize m_shapedSize;
    bool m_shapeDirty = false;
    bool m_settlePending = false;
};

}  // namespace mr
