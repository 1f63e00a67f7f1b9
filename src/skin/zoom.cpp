/*
 * Works out the zoom and place of the face in a window or on the full screen, and converts between
 * face units and window coordinates. windowedPlace() and fullscreenPlace() turn the Zoom setting
 * into a whole zoom within the limits. A FaceScale made from a zoom and an origin then maps
 * rectangles out with toWindow() and points back with toUnits(), which elementAt() uses for hit
 * testing.
 */
#include "skin/zoom.h"

#include "skin/presentation.h"

#include <algorithm>
#include <cmath>

namespace mr {

int zoomSetting(int stored) { return stored >= kFitZoom && stored <= kMaxZoom ? stored : 1; }

int fitZoom(QSize face, QSize area) {
    if (face.width() <= 0 || face.height() <= 0) {
        return 1;
    }
    // Integer division keeps the zoom whole: a 558 x 370 face in 1920 x 1080 gives min(3, 2) = 2.
    const int zoom = std::min(area.width() / face.width(), area.height() / face.height());
    // No window past the largest client area, whatever the screen.
    const int largest = std::min(kMaxClientSide / face.width(), kMaxClientSide / face.height());
    return std::clamp(zoom, 1, std::max(1, largest));
}

int largestWindowZoom(QSize face) {
    if (face.width() <= 0 || face.height() <= 0) {
        return 1;
    }
    return std::max(1, std::min(kMaxClientSide / face.width(), kMaxClientSide / face.height()));
}

ZoomPlace windowedPlace(int setting, QSize face, QSize available, int largest) {
    // Fitting leaves a tenth of each side free: 1920 x 1080 counts as 1728 x 972.
    const int zoom =
        setting == kFitZoom
            ? fitZoom(face, QSize(available.width() * 9 / 10, available.height() * 9 / 10))
            : zoomSetting(setting);
    const int shown = std::max(1, std::min({zoom, largest, largestWindowZoom(face)}));
    return {shown, {0, 0}, face * shown};
}

ZoomPlace fullscreenPlace(int setting, QSize face, QSize screen, const QString& offsetX,
                          const QString& offsetY, int largest) {
    const int fits = std::max(1, std::min(fitZoom(face, screen), largest));
    // A chosen zoom that would not fit the screen is cut down to the largest that does, but not
    // below 1.
    const int zoom = setting == kFitZoom ? fits : std::min(zoomSetting(setting), fits);
    const QSize drawn = face * zoom;
    return {zoom,
            {gameOffset(offsetX, screen.width(), drawn.width()),
             gameOffset(offsetY, screen.height(), drawn.height())},
            screen};
}

int steppedZoom(int shown, SizeStep step) {
    switch (step) {
        case SizeStep::Grow:
            return shown < kMaxZoom ? shown + 1 : shown;
        case SizeStep::Shrink:
            return std::clamp(shown - 1, 1, kMaxZoom);
        case SizeStep::Normal:
            break;
    }
    return 1;
}

bool growsWithFace(El e) {
    return e != El::im_backdrop && e != El::im_backdrop_logo && e != El::btn_game_menu_background &&
           e != El::btn_game_menu_top;
}

FaceScale::FaceScale(int zoom, QPoint faceOrigin, double devicePixelRatio)
    : m_zoom(std::max(zoom, 1)), m_origin(faceOrigin), m_dpr(devicePixelRatio) {}

QRect FaceScale::toWindow(El e, const Rect& r) const {
    if (!growsWithFace(e) || m_zoom == 1) {
        return QRect(r.left, r.top, r.width, r.height);
    }
    // Places are kept within +-2^20 and the zoom within 8192 / face: 64-bit keeps the product.
    auto place = [this](int value, int origin) {
        // Scales the distance from the face's origin, which itself stays put: origin 100, zoom 2
        // and value 130 give 100 + 2 * 30 = 160.
        const std::int64_t p = origin + std::int64_t{m_zoom} * (std::int64_t{value} - origin);
        return static_cast<int>(
            std::clamp<std::int64_t>(p, -(std::int64_t{1} << 30), std::int64_t{1} << 30));
    };
    auto size = [this](int value) {
        return static_cast<int>(std::min<std::int64_t>(std::int64_t{m_zoom} * value, 1 << 30));
    };
    return QRect(place(r.left, m_origin.x()), place(r.top, m_origin.y()), size(r.width),
                 size(r.height));
}

double FaceScale::pictureScale(El e) const { return (growsWithFace(e) ? m_zoom : 1) * m_dpr; }

QPoint FaceScale::toUnits(El e, QPointF window) const {
    if (!growsWithFace(e)) {
        return QPoint(static_cast<int>(std::floor(window.x())),
                      static_cast<int>(std::floor(window.y())));
    }
    // Rounds down, since a plain cast goes towards zero: at origin 0 and zoom 2, window x -1 must
    // give -1, not 0, or it would hit an element at the left edge.
    return QPoint(
        m_origin.x() + static_cast<int>(std::floor((window.x() - m_origin.x()) / m_zoom)),
        m_origin.y() + static_cast<int>(std::floor((window.y() - m_origin.y()) / m_zoom)));
}

bool elementAt(const LcdModel& lcd, const FaceScale& scale, QPointF point, El& element) {
    // Goes from the last element to the first, so where visible ones overlap the higher number
    // wins. Without a hit, element is left unchanged.
    for (std::size_t i = kElementCount; i-- > 0;) {
        const auto e = static_cast<El>(i);
        const auto& el = lcd[e];
        if (!el.visible || el.rect.isEmpty()) {
            continue;
        }
        const QPoint p = scale.toUnits(e, point);
        if (p.x() >= el.rect.left && p.x() < el.rect.left + el.rect.width && p.y() >= el.rect.top &&
            p.y() < el.rect.top + el.rect.height) {
            element = e;
            return true;
        }
    }
    return false;
}

// A larger new size gives a negative shift: from 100 to 200 wide, the left edge moves by -50.
QPoint keptCentre(QRect window, QSize newSize) {
    return window.topLeft() +
           QPoint((window.width() - newSize.width()) / 2, (window.height() - newSize.height()) / 2);
}

}  // namespace mr
