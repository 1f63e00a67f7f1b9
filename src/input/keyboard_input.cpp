/*
 * Turns key codes into presses and releases on a ButtonSink, by the user's bindings and by pairs
 * of arrow keys. Key-down first records an arrow in its flag, then picks at most one button to
 * press. Key-up clears the flag, hides the pressed pictures on that arrow's side and releases the
 * button the key is bound to. The four flags are the only state kept from one key event to the
 * next.
 */
#include "input/keyboard_input.h"

#include "input/key_table.h"

namespace mr {

// m_ownButtons is declared before m_buttons in the class, so the sink exists by the time the
// reference is bound to it.
KeyboardInput::KeyboardInput(Device& device, LcdModel& lcd, const KeyConfig& keys)
    : m_ownButtons(std::make_unique<DeviceButtons>(device)),
      m_buttons(*m_ownButtons),
      m_lcd(lcd),
      m_keys(keys) {}

// Here the sink is the caller's and m_ownButtons stays null; the sink must outlive this object.
KeyboardInput::KeyboardInput(ButtonSink& buttons, LcdModel& lcd, const KeyConfig& keys)
    : m_buttons(buttons), m_lcd(lcd), m_keys(keys) {}

void KeyboardInput::clearArrows() {
    ArrowLeftHeld = false;
    ArrowUpHeld = false;
    ArrowRightHeld = false;
    ArrowDownHeld = false;
}

// Code 0 stands for no key. Without that test a key of 0 would match each unbound button.
bool KeyboardInput::bound(int number, std::uint16_t key) const {
    const std::uint16_t code = m_keys.binding(number).KeyCode;
    return code != 0 && code == key;
}

// The flag is set before the tests, so the second arrow completes its pair in the same call: with
// Left held, Up presses NW at once.
void KeyboardInput::FormKeyDown(std::uint16_t key) {
    switch (key) {
        case key_code::Left:
            ArrowLeftHeld = true;
            break;
        case key_code::Up:
            ArrowUpHeld = true;
            break;
        case key_code::Right:
            ArrowRightHeld = true;
            break;
        case key_code::Down:
            ArrowDownHeld = true;
            break;
        default:
            break;
    }
    // The pairs are tested at every key-down, so while one is held any key not bound to a front
    // button presses its post again; the first test that holds wins.
    if (bound(1, key)) {
        m_buttons.press(Button::GameA);
    } else if (bound(2, key)) {
        m_buttons.press(Button::GameB);
    } else if (bound(3, key)) {
        m_buttons.press(Button::Time);
    } else if (bound(4, key) || (ArrowLeftHeld && ArrowUpHeld)) {
        m_buttons.press(Button::NW);
    } else if (bound(5, key) || (ArrowRightHeld && ArrowUpHeld)) {
        m_buttons.press(Button::NE);
    } else if (bound(6, key) || (ArrowLeftHeld && ArrowDownHeld)) {
        m_buttons.press(Button::SW);
    } else if (bound(7, key) || (ArrowRightHeld && ArrowDownHeld)) {
        m_buttons.press(Button::SE);
    }
}

void KeyboardInput::FormKeyUp(std::uint16_t key) {
    // An arrow's release calls no release operation; it only lifts the pictures of its side.
    switch (key) {
        case key_code::Left:
            ArrowLeftHeld = false;
            m_lcd.setVisible(El::btn_1_nw_down, false);
            m_lcd.setVisible(El::btn_3_sw_down, false);
            break;
        case key_code::Up:
            ArrowUpHeld = false;
            m_lcd.setVisible(El::btn_1_nw_down, false);
            m_lcd.setVisible(El::btn_2_ne_down, false);
            break;
        case key_code::Right:
            ArrowRightHeld = false;
            m_lcd.setVisible(El::btn_2_ne_down, false);
            m_lcd.setVisible(El::btn_4_se_down, false);
            break;
        case key_code::Down:
            ArrowDownHeld = false;
            m_lcd.setVisible(El::btn_3_sw_down, false);
            m_lcd.setVisible(El::btn_4_se_down, false);
            break;
        default:
            break;
    }
    // The lowest matching number wins, as in FormKeyDown's chain: a key bound to both 2 and 5 acts
    // for 2.
    for (int n = 1; n <= kButtonCount; ++n) {
        if (bound(n, key)) {
            m_buttons.release(buttonOfBinding(n));
            return;
        }
    }
}

}  // namespace mr
