#pragma once
// The zoom: the handheld drawn at a whole multiple of its size. Element geometry stays in the
// skin's units (Config.ini's pixels, plus the full-screen offset); a FaceScale maps it into the
// window and the pointer back, and gives the scale each picture is drawn at: the zoom times the
// screen's device pixel ratio. The backdrop, the logo and the menu symbol are not zoomed.

#include "core/lcd/lcd_model.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <limits>

namespace mr {

inline constexpr int kMaxZoom = 4;
// The setting "fit to screen".
inline constexpr int kFitZoom = 0;

// The stored Zoom value as a setting: 1..4, or 0 for fit; anything else reads as 1.
int zoomSetting(int stored);

// The largest whole zoom at which face fits into area, at least 1.
int fitZoom(QSize face, QSize area);

// Where the face stands and how large the window's client area is, for one zoom setting.
struct ZoomPlace {
    int zoom = 1;
    QPoint faceOrigin;  // the face's top-left corner in the client area
    QSize clientSize;
    friend bool operator==(const ZoomPlace&, const ZoomPlace&) = default;
};

// No limit on the zoom beyond the geometry's own.
inline constexpr int kNoZoomLimit = std::numeric_limits<int>::max();

// The largest zoom at which a window of the face stays within the largest client area.
int largestWindowZoom(QSize face);

// Windowed: the client area is the face at the zoom; "fit" is the largest zoom whose window
// fits within 90 % of the screen's available area. No zoom goes past largest (what the
// pictures' budget allows, largestZoomWithin) or past the largest client area.
ZoomPlace windowedPlace(int setting, QSize face, QSize available, int largest = kNoZoomLimit);

// Full screen: the client area is the screen; the face at the chosen zoom, or at the largest
// that fits when it does not (or for "fit"), placed by the skin's offsets as written: a number
// other than 0 is the top-left corner's screen pixel, "Center", 0 or any other text centres it.
// No zoom goes past largest.
ZoomPlace fullscreenPlace(int setting, QSize face, QSize screen, const QString& offsetX,
                          const QString& offsetY, int largest = kNoZoomLimit);

// The size shortcuts, from the zoom shown now: one step up to 4, one down to 1, or back to 1.
enum class SizeStep { Grow, Shrink, Normal };
int steppedZoom(int shown, SizeStep step);

// Whether an element is drawn at the zoom (every face element) or at its own size.
bool growsWithFace(El e);

class FaceScale final {
  public:
    FaceScale() = default;
    FaceScale(int zoom, QPoint faceOrigin, double devicePixelRatio = 1.0);

    int zoom() const { return m_zoom; }
    QPoint faceOrigin() const { return m_origin; }
    double devicePixelRatio() const { return m_dpr; }
    FaceScale withDevicePixelRatio(double dpr) const { return FaceScale(m_zoom, m_origin, dpr); }

    // An element's rectangle in the window, in its logical pixels.
    QRect toWindow(El e, const Rect& r) const;
    // The scale an element's pictures are drawn at, in device pixels per skin pixel.
    double pictureScale(El e) const;
    // A point of the window in the element's units (rounded down).
    QPoint toUnits(El e, QPointF window) const;

    friend bool operator==(const FaceScale&, const FaceScale&) = default;

  private:
    int m_zoom = 1;
    QPoint m_origin;
    double m_dpr = 1.0;
};

// The topmost visible element whose rectangle, as drawn, holds the window point.
bool elementAt(const LcdModel& lcd, const FaceScale& scale, QPointF point, El& element);

// The window's new top-left corner when its size changes and its centre stays.
QPoint keptCentre(QRect window, QSize newSize);

}  // namespace mr
