#pragma once
// The main window's zoom: the stored Zoom setting and what it makes of the window. Windowed the
// client area is the face at the zoom (for "fit" the largest that fits 90 % of the screen's
// available area) and a change keeps the window on its monitor (WindowState::resize); full
// screen the face is placed anew on the screen. It sizes the window, places the face, sets the face
// view's scale, stores the setting when it changes and keeps the "Size" submenu's check mark. No
// zoom goes past what the budget on the skin's pictures leaves room for.

#include "app/size_menu.h"
#include "core/seams.h"
#include "desktop/window_state.h"
#include "display/face_view.h"
#include "skin/skin_loader.h"
#include "skin/zoom.h"

#include <QSize>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>

namespace mr {

class ContextMenu;

// The available area (without panels and docks) of the monitor with that rectangle; the
// rectangle's own size when no screen has it.
QSize availableSizeOn(const QRect& monitor);

class WindowZoom final {
  public:
    // available gives the screen's available area (its size), asked at each change.
    WindowZoom(QWidget& window, WindowState& state, FaceView& view, LcdModel& lcd,
               SettingsStore& settings, ContextMenu& menu, std::function<QSize()> available);

    // Reads Zoom from the store; a missing or other value is 1.
    void readSetting();
    int setting() const { return m_setting; }
    // The zoom the face is drawn at now.
    int shownZoom() const { return m_place.zoom; }

    // After a skin load in the given presentation: the window's size and the face's scale.
    void applySkin(const SkinOutcome& outcome, bool fullscreen);
    // A new setting, stored and applied at once.
    void change(int setting);
    void step(SizeStep step) { change(std::min(steppedZoom(m_place.zoom, step), m_largest)); }
    // The largest zoom the skin's pictures leave room for (see largestZoomWithin).
    int largestZoom() const { return m_largest; }

    SizeMenu& sizeMenu() { return *m_menu; }

  private:
    void apply(const ZoomPlace& place);

    QWidget& m_window;
    WindowState& m_state;
    FaceView& m_view;
    LcdModel& m_lcd;
    SettingsStore& m_settings;
    std::function<QSize()> m_available;
    std::unique_ptr<SizeMenu> m_menu;
    int m_setting = 1;
    int m_largest = kNoZoomLimit;
    bool m_fullscreen = false;
    // What the last skin load said about the face, for placing it again.
    QSize m_face{558, 370};
    QSize m_screen;
    QString m_offsetX;
    QString m_offsetY;
    ZoomPlace m_place;
};

}  // namespace mr
