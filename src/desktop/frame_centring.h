#pragma once
// Centres a top-level window on a monitor by its frame, title bar included, as a user sees it:
// the one way every window of the program is centred. The frame is known only once the window
// manager has framed the window, some time after it is shown, so the window is placed at once
// with the frame it has now and again whenever a new frame is read while it is being opened,
// until the manager's own frame has placed it.

#include "desktop/frame_extents_watch.h"

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

class QWidget;

namespace mr {

// Where the client area goes so that the frame around it is centred in area, by integer
// division, with the frame's margins.
QPoint centredClientTopLeft(const QRect& area, QSize client, const QMargins& frame);

// Where a window being opened goes as its frame becomes known. Until the window manager announces
// its frame (_NET_FRAME_EXTENTS), Qt reads the frame from a window tree the manager is still
// building (a frame of 1 x 1, a client not yet inside its borders), so no single reading is
// final: every new reading places the window again. The following ends when the window is
// hidden, or once it stands where the announced frame put it; after that nothing here moves it,
// so a dialog the user has dragged stays where it was dropped.
class FrameFollowing {
  public:
    // The opening: where the client goes with the frame read now.
    QPoint open(const QRect& area, QSize client, const QMargins& frame);
    // The window manager announced the window's frame.
    void announced();
    // The window stands at clientTopLeft with the frame read now: a new place, if it needs one.
    std::optional<QPoint> heard(const QMargins& frame, QPoint clientTopLeft);
    void hidden();
    bool following() const { return m_following; }

  private:
    QPoint placeWith(const QMargins& frame);

    QRect m_area;
    QSize m_client;
    QMargins m_placedWith;
    QPoint m_asked;  // the place asked for last
    bool m_following = false;
    bool m_announced = false;
    bool m_placedByAnnounced = false;
};

// Names the monitor a window is centred on, with its place on the desktop; asked at each
// centring.
using MonitorSource = std::function<QRect()>;

class FrameCentring final : public QObject {
  public:
    // Centres on the monitor the program starts on unless given another source.
    explicit FrameCentring(QWidget* window);

    void setMonitor(MonitorSource monitor) { m_monitor = std::move(monitor); }
    // Places the window centred on its monitor now, and again as its frame becomes known.
    void centre() { centreOn(m_monitor()); }
    // Places the window centred on area now, and again as its frame becomes known.
    void centreOn(const QRect& area);
    // The program places the window otherwise from now on: no frame read later moves it.
    void release();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QMargins currentFrame() const;
    // Listens to the window's native side for its frame.
    void follow();
    void check();
    void place(QPoint clientTopLeft);
    void stop();

    QWidget* m_window;
    MonitorSource m_monitor;
    FrameFollowing m_following;
    FrameExtentsWatch m_extents;
};

}  // namespace mr
