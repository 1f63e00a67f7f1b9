#pragma once
// The names of the 40 keys a button can be bound to (KeyNames) and the seven bindings
// (KeyBindings): their defaults, their storage as Key1..Key7, and the key code each stored index
// stands for. The keys themselves are in input/key_table.h.

#include "core/seams.h"
#include "input/button_hints.h"
#include "input/key_table.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace mr {

// Display names by index 1..40; entry 0 is unused and empty.
using KeyNameList = std::array<std::string, kKeyNameCount + 1>;

struct KeyBinding {
    std::int32_t KeyIndex = 0;
    // 0 until assigned; 0 never matches a key.
    std::uint16_t KeyCode = 0;
};

// Binding number n (1..7) lives at position n - 1.
using KeyBindingList = std::array<KeyBinding, 7>;

// The names of the key table: "'0'".."'9'", "'A'".."'Z'", "'alt' key", "'ctrl' key",
// "'shift' key", "'spacebar'".
KeyNameList buildKeyNames();

// The key code of a KeyNames index, or 0 for an index outside 1..40.
std::uint16_t keyCodeOfIndex(std::int32_t keyIndex);

// The default KeyIndex of binding 1..7: the keys 1, 2, 3, Q, P, A, L.
std::int32_t defaultKeyIndex(int number);

// Sets the entry's KeyCode from its KeyIndex; an index outside 1..40 leaves KeyCode as it was.
// The binding number is only carried along, as the dialog passes it.
void AssignWord(std::int32_t number, KeyBinding& entry);

// The bindings as the program holds them: read and written back at start-up, replaced by the key
// settings dialog. Whoever shows the hints listens through setHintObserver.
class KeyConfig final {
  public:
    using HintObserver = std::function<void(const ButtonHintList& hints)>;

    explicit KeyConfig(SettingsStore& settings);

    // The start-up step: reads Key1..Key7 with their defaults, writes each back, assigns the key
    // codes, and refreshes the hints.
    void startUp();

    // Computes the eight hint texts from the present bindings and hands them to the observer.
    void RefreshButtonHints();
    const ButtonHintList& hints() const { return m_hints; }
    void setHintObserver(HintObserver observer) { m_hintObserver = std::move(observer); }

    KeyBinding& binding(int number) { return KeyBindings[static_cast<std::size_t>(number - 1)]; }
    const KeyBinding& binding(int number) const {
        return KeyBindings[static_cast<std::size_t>(number - 1)];
    }
    SettingsStore& settings() { return m_settings; }
    // Whether a key press of this code drives one of the seven buttons.
    bool drivesAButton(std::uint16_t keyCode) const;

    const KeyNameList KeyNames;
    KeyBindingList KeyBindings{};

  private:
    SettingsStore& m_settings;
    ButtonHintList m_hints;
    HintObserver m_hintObserver;
};

}  // namespace mr
