#pragma once
// Centres a top-level window on the screen by its frame, title bar included, as a user sees it.
// The frame is known only once the window manager has framed the window, so the window is placed
// at once with the frame its window reported last (none before its first showing) and placed
// again when this showing's frame first differs from that.

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace mr {

// Where the client area goes so that the frame around it is centred in area, by integer
// division, with the frame's margins.
QPoint centredClientTopLeft(const QRect& area, QSize client, const QMargins& frame);

class FrameCentring final : public QObject {
  public:
    explicit FrameCentring(QWidget* window);

    // Places the window centred on area now, and again once its frame is known.
    void centreOn(const QRect& area);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QMargins currentFrame() const;
    void place();

    QWidget* m_window;
    QRect m_area;
    QMargins m_placedWith;
    bool m_pending = false;
};

}  // namespace mr
