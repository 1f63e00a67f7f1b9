#pragma once
// Turns Qt key events into the key codes of input/key_table.h (digits and letters, Shift, Ctrl,
// Alt, space, the arrows, Escape, Enter, F1-F12). A key keeps its code whatever the modifiers, and
// its release is matched to its press by the physical key.

#include <QKeyEvent>
#include <cstdint>
#include <unordered_map>

namespace mr {

// Where a key event's native fields come from. With XKB (X11, Wayland) nativeVirtualKey() is the
// keysym and nativeScanCode() the keycode of the physical key; elsewhere only key() is read.
enum class KeySource { Xkb, QtKey };

// The source that fits the running platform plugin.
KeySource platformKeySource();

// The key code of one event, 0 for a key that has none.
std::uint16_t keyCodeOf(const QKeyEvent& event, KeySource source);

struct KeyStroke {
    bool down = false;
    std::uint16_t code = 0;
};

// Follows the keys held down so that each release reports the code of its own press.
class KeyCodeReader final {
  public:
    explicit KeyCodeReader(KeySource source = platformKeySource()) : m_source(source) {}

    // Turns a KeyPress or KeyRelease into a stroke. False when it is to be dropped: a key without
    // a code, or a release the system sends between auto-repeated presses.
    bool read(const QKeyEvent& event, KeyStroke& stroke);

    // Forgets the held keys (when the window loses the keyboard, say).
    void clear() { m_held.clear(); }

  private:
    KeySource m_source;
    // Physical key -> code given at its press.
    std::unordered_map<quint32, std::uint16_t> m_held;
};

// F1, F2, F3, F4, F12 or Escape without Shift, Ctrl or Alt: the context menu's shortcuts, which
// go to the menu and never to the device.
bool isMenuShortcut(const QKeyEvent& event, KeySource source = platformKeySource());

}  // namespace mr
