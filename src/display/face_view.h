#pragma once
// The widget that shows the handheld's face: it paints an LcdModel and repaints only the
// rectangles the model reports as changed. It owns no state of the face beyond the window colour.

#include <QBitmap>
#include <QColor>
#include <QImage>
#include <QWidget>

#include "display/lcd/lcd_model.h"

namespace mr {

class FaceView final : public QWidget {
    Q_OBJECT
  public:
    // Takes the model's observer; the model may outlive the view.
    explicit FaceView(LcdModel& lcd, QWidget* parent = nullptr);

    // The colour wherever no picture covers the client area.
    void setWindowColor(const QColor& color);
    QColor windowColor() const { return m_windowColor; }

    // The frame as it is painted now, at the view's size.
    QImage renderFrame() const;
    // The window mask that leaves out every pixel of the frame in the key colour.
    QBitmap keyMask(const QColor& key) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    LcdModel& m_lcd;
    QColor m_windowColor = Qt::black;
};

}  // namespace mr
