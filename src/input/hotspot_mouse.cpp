/*
 * Routes mouse presses on the drawn buttons to a ButtonSink. One table ties buttons to hotspots,
 * and lookups in both directions use it. mouseDown() remembers the pressed hotspot, and mouseUp()
 * releases that one without asking where the pointer is. The named handlers skip those checks and
 * go straight to down() and up().
 */
#include "input/hotspot_mouse.h"

#include <array>

namespace mr {

namespace {

// Indexed by the Button value, so the order must match the enum; btn_set_top is absent because it
// presses nothing.
constexpr std::array<El, kButtonCount> kHotspots{
    El::btn_game_a_top, El::btn_game_b_top, El::btn_time_top, El::btn_1_nw_top,
    El::btn_2_ne_top,   El::btn_3_sw_top,   El::btn_4_se_top,
};

}  // namespace

bool isHotspot(El element) { return element == El::btn_set_top || hotspotButton(element); }

std::optional<Button> hotspotButton(El element) {
    for (Button b : kAllButtons) {
        if (hotspotOf(b) == element) {
            return b;
        }
    }
    return std::nullopt;
}

El hotspotOf(Button button) { return kHotspots[static_cast<std::size_t>(button)]; }

Qt::CursorShape hotspotCursor(El element) {
    if (element == El::btn_set_top) {
        return Qt::WhatsThisCursor;
    }
    return hotspotButton(element) ? Qt::PointingHandCursor : Qt::ArrowCursor;
}

// m_ownButtons is declared before m_buttons and so exists when the reference is bound to it; the
// opposite order would dereference an unset pointer.
HotspotMouse::HotspotMouse(Device& device)
    : m_ownButtons(std::make_unique<DeviceButtons>(device)), m_buttons(*m_ownButtons) {}

// The sink is borrowed and must outlive this object.
HotspotMouse::HotspotMouse(ButtonSink& buttons) : m_buttons(buttons) {}

bool HotspotMouse::mouseDown(El element, Qt::MouseButton button) {
    const std::optional<Button> b = hotspotButton(element);
    if (!b || button != Qt::LeftButton) {
        return false;
    }
    // A press whose release never came (the grab was lost) still gets its one release first.
    if (m_pressed && *m_pressed != element) {
        // With game A pending and a press on game B, the sink sees release A, then press B.
        mouseUp(Qt::LeftButton);
    }
    down(*b, button);
    return true;
}

bool HotspotMouse::mouseUp(Qt::MouseButton button) {
    if (!m_pressed || button != Qt::LeftButton) {
        return false;
    }
    // m_pressed is set only from hotspotOf() in down(), so this lookup finds a button.
    up(*hotspotButton(*m_pressed), button);
    return true;
}

void HotspotMouse::down(Button b, Qt::MouseButton button) {
    if (button != Qt::LeftButton) {
        return;
    }
    m_pressed = hotspotOf(b);
    m_buttons.press(b);
}

void HotspotMouse::up(Button b, Qt::MouseButton button) {
    if (button != Qt::LeftButton) {
        return;
    }
    // Cleared before the sink runs, so a mouseUp() made from within release() finds nothing
    // pending.
    m_pressed.reset();
    m_buttons.release(b);
}

// Each Up handler releases its own button and clears the pending press, whichever hotspot that
// was.
void HotspotMouse::btn_game_a_topMouseDown(Qt::MouseButton button) { down(Button::GameA, button); }
void HotspotMouse::btn_game_a_topMouseUp(Qt::MouseButton button) { up(Button::GameA, button); }
void HotspotMouse::btn_game_b_topMouseDown(Qt::MouseButton button) { down(Button::GameB, button); }
void HotspotMouse::btn_game_b_topMouseUp(Qt::MouseButton button) { up(Button::GameB, button); }
void HotspotMouse::btn_time_topMouseDown(Qt::MouseButton button) { down(Button::Time, button); }
void HotspotMouse::btn_time_topMouseUp(Qt::MouseButton button) { up(Button::Time, button); }
void HotspotMouse::btn_1_nw_topMouseDown(Qt::MouseButton button) { down(Button::NW, button); }
void HotspotMouse::btn_1_nw_topMouseUp(Qt::MouseButton button) { up(Button::NW, button); }
void HotspotMouse::btn_2_ne_topMouseDown(Qt::MouseButton button) { down(Button::NE, button); }
void HotspotMouse::btn_2_ne_topMouseUp(Qt::MouseButton button) { up(Button::NE, button); }
void HotspotMouse::btn_3_sw_topMouseDown(Qt::MouseButton button) { down(Button::SW, button); }
void HotspotMouse::btn_3_sw_topMouseUp(Qt::MouseButton button) { up(Button::SW, button); }
void HotspotMouse::btn_4_se_topMouseDown(Qt::MouseButton button) { down(Button::SE, button); }
void HotspotMouse::btn_4_se_topMouseUp(Qt::MouseButton button) { up(Button::SE, button); }

}  // namespace mr
