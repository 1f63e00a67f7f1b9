#include "app/window_zoom.h"

#include "app/context_menu.h"
#include "core/settings_names.h"
#include "desktop/monitors.h"
#include "desktop/window_state.h"
#include "skin/picture_budget.h"

namespace mr {

QSize availableSizeOn(const QRect& monitor) { return availableGeometryOf(monitor).size(); }

WindowZoom::WindowZoom(QWidget& window, WindowState& state, FaceView& view, LcdModel& lcd,
                       SettingsStore& settings, ContextMenu& menu, std::function<QSize()> available)
    : m_window(window),
      m_state(state),
      m_view(view),
      m_lcd(lcd),
      m_settings(settings),
      m_available(std::move(available)),
      m_menu(std::make_unique<SizeMenu>(menu.pm_0_menu(), menu.pm_11_splashscreen(),
                                        [this](int setting) { change(setting); })) {}

void WindowZoom::readSetting() {
    m_setting = zoomSetting(m_settings.readInteger(setting::Zoom, 1));
    m_menu->show(m_setting, m_place.zoom, m_largest);
}

void WindowZoom::applySkin(const SkinOutcome& outcome, bool fullscreen) {
    m_fullscreen = fullscreen;
    m_face = outcome.faceSize;
    m_screen = outcome.clientSize;
    m_offsetX = outcome.offsetX;
    m_offsetY = outcome.offsetY;
    // The zooms the skin's pictures and the frame leave room for; the stored setting stays as
    // the user chose it, for the next skin.
    const int highest = fullscreen ? fitZoom(m_face, m_screen) : largestWindowZoom(m_face);
    m_largest = largestZoomWithin(
        m_lcd, highest, [&](int zoom) { return fullscreen ? m_screen : m_face * zoom; },
        m_view.devicePixelRatioF());
    if (!fullscreen) {
        apply(windowedPlace(m_setting, m_face, m_available(), m_largest));
        return;
    }
    const ZoomPlace loaded{outcome.zoom, outcome.gameOffset, outcome.clientSize};
    if (loaded.zoom <= m_largest) {
        apply(loaded);
        return;
    }
    const ZoomPlace place =
        fullscreenPlace(m_setting, m_face, m_screen, m_offsetX, m_offsetY, m_largest);
    moveSkinElements(m_lcd, place.faceOrigin - loaded.faceOrigin);
    apply(place);
}

void WindowZoom::change(int setting) {
    setting = zoomSetting(setting);
    if (setting != m_setting) {
        m_setting = setting;
        m_settings.writeInteger(setting::Zoom, setting);
    }
    if (m_fullscreen) {
        const ZoomPlace place =
            fullscreenPlace(setting, m_face, m_screen, m_offsetX, m_offsetY, m_largest);
        moveSkinElements(m_lcd, place.faceOrigin - m_place.faceOrigin);
        apply(place);
        return;
    }
    const ZoomPlace place = windowedPlace(setting, m_face, m_available(), m_largest);
    m_state.resize(place.clientSize);
    apply(place);
}

void WindowZoom::apply(const ZoomPlace& place) {
    m_place = place;
    if (m_fullscreen && WindowState::compositorPlaces()) {
        // Qt holds a fixed window to its size against the compositor's: not fixed there, the
        // full-screen size the compositor gives comes through. (An X window manager's size
        // comes through anyway, and a tiling one floats a window that was fixed when mapped.)
        m_window.setMinimumSize(0, 0);
        m_window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m_window.resize(place.clientSize);
    } else {
        m_window.setFixedSize(place.clientSize);
    }
    m_view.setGeometry(QRect(QPoint(0, 0), place.clientSize));
    m_view.setScale(FaceScale(place.zoom, place.faceOrigin));
    m_menu->show(m_setting, place.zoom, m_largest);
}

}  // namespace mr
