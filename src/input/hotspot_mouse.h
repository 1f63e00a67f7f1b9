#pragma once
// Mouse clicks on the drawn buttons. Which elements are hotspots, the operations and cursor of
// each, and the press/release routing: only the left button presses, and the release goes to the
// hotspot where the press began, wherever the pointer is by then.

#include "core/lcd/elements.h"
#include "input/buttons.h"

#include <Qt>
#include <memory>
#include <optional>

namespace mr {

class Device;

// The eight hotspots: the seven buttons' areas and btn_set_top.
bool isHotspot(El element);
// The button a hotspot presses; none for btn_set_top and for elements that are no hotspot.
std::optional<Button> hotspotButton(El element);
// The hotspot of a button.
El hotspotOf(Button button);
// The hand on the seven, the help cursor on btn_set_top, the arrow elsewhere.
Qt::CursorShape hotspotCursor(El element);

class HotspotMouse final {
  public:
    explicit HotspotMouse(Device& device);
    explicit HotspotMouse(ButtonSink& buttons);
    HotspotMouse(const HotspotMouse&) = delete;
    HotspotMouse& operator=(const HotspotMouse&) = delete;

    // A mouse press on an element. True when it pressed one of the seven buttons; false leaves
    // the press to the window (dragging on btn_set_top or the face, the right button's menu).
    bool mouseDown(El element, Qt::MouseButton button);
    // A mouse release anywhere. True when it released the button whose press is pending.
    bool mouseUp(Qt::MouseButton button);
    // The hotspot whose release is pending, if any.
    std::optional<El> pressedHotspot() const { return m_pressed; }

    void btn_game_a_topMouseDown(Qt::MouseButton button);
    void btn_game_a_topMouseUp(Qt::MouseButton button);
    void btn_game_b_topMouseDown(Qt::MouseButton button);
    void btn_game_b_topMouseUp(Qt::MouseButton button);
    void btn_time_topMouseDown(Qt::MouseButton button);
    void btn_time_topMouseUp(Qt::MouseButton button);
    void btn_1_nw_topMouseDown(Qt::MouseButton button);
    void btn_1_nw_topMouseUp(Qt::MouseButton button);
    void btn_2_ne_topMouseDown(Qt::MouseButton button);
    void btn_2_ne_topMouseUp(Qt::MouseButton button);
    void btn_3_sw_topMouseDown(Qt::MouseButton button);
    void btn_3_sw_topMouseUp(Qt::MouseButton button);
    void btn_4_se_topMouseDown(Qt::MouseButton button);
    void btn_4_se_topMouseUp(Qt::MouseButton button);

  private:
    void down(Button b, Qt::MouseButton button);
    void up(Button b, Qt::MouseButton button);

    std::unique_ptr<ButtonSink> m_ownButtons;
    ButtonSink& m_buttons;
    std::optional<El> m_pressed;
};

}  // namespace mr
