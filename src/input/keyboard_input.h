#pragma once
// The main window's key-down and key-up handling: key codes onto the seven buttons by the user's
// bindings, and the arrow keys in pairs as the four diagonals. Keys arrive here as key codes;
// the context menu's shortcuts are taken off before.

#include "core/lcd/lcd_model.h"
#include "input/buttons.h"
#include "input/key_bindings.h"

#include <cstdint>
#include <memory>

namespace mr {

class Device;

class KeyboardInput final {
  public:
    KeyboardInput(Device& device, LcdModel& lcd, const KeyConfig& keys);
    KeyboardInput(ButtonSink& buttons, LcdModel& lcd, const KeyConfig& keys);
    KeyboardInput(const KeyboardInput&) = delete;
    KeyboardInput& operator=(const KeyboardInput&) = delete;

    void FormKeyDown(std::uint16_t key);
    void FormKeyUp(std::uint16_t key);

    // Clears the four arrow flags, as the main window's creation does.
    void clearArrows();

    bool ArrowLeftHeld = false;
    bool ArrowUpHeld = false;
    bool ArrowRightHeld = false;
    bool ArrowDownHeld = false;

  private:
    bool bound(int number, std::uint16_t key) const;

    std::unique_ptr<ButtonSink> m_ownButtons;
    ButtonSink& m_buttons;
    LcdModel& m_lcd;
    const KeyConfig& m_keys;
};

}  // namespace mr
