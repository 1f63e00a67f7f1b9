/*
 * Keeps the seven key bindings in step with the settings store and the hints. A stored index
 * becomes a key code for matching key presses and a name for the hints, both through the key
 * table. Codes start at 0, which matches nothing, until AssignWord() sets them.
 */
#include "input/key_bindings.h"

#include "core/settings_names.h"

#include <algorithm>

namespace mr {

namespace {

// These are key table indexes, not characters: 1 to 10 are '0' to '9' and the letters start at 11,
// so 2 is the 1 key and 27 is Q.
constexpr std::array<std::int32_t, 7> kDefaultKeyIndex{2, 3, 4, 27, 26, 11, 22};

// What a hint says for a stored index that names no key.
constexpr const char* kNoKeyName = "(no key)";

}  // namespace

KeyNameList buildKeyNames() {
    KeyNameList names;
    for (int index = 1; index <= kKeyNameCount; ++index) {
        names[static_cast<std::size_t>(index)] = std::string(bindableKey(index)->name);
    }
    return names;
}

std::uint16_t keyCodeOfIndex(std::int32_t keyIndex) {
    const BindableKey* key = bindableKey(keyIndex);
    return key ? key->code : 0;
}

std::int32_t defaultKeyIndex(int number) {
    return kDefaultKeyIndex[static_cast<std::size_t>(number - 1)];
}

void AssignWord([[maybe_unused]] std::int32_t number, KeyBinding& entry) {
    if (const std::uint16_t code = keyCodeOfIndex(entry.KeyIndex); code != 0) {
        entry.KeyCode = code;
    }
}

KeyConfig::KeyConfig(SettingsStore& settings) : KeyNames(buildKeyNames()), m_settings(settings) {
    // No observer can be set yet; this gives hints() its texts before startUp().
    RefreshButtonHints();
}

void KeyConfig::startUp() {
    for (int n = 1; n <= 7; ++n) {
        binding(n).KeyIndex = m_settings.readInteger(setting::key(n), defaultKeyIndex(n));
    }
    for (int n = 1; n <= 7; ++n) {
        // Written back as read, even when the index names no key; such a binding keeps its old
        // code.
        m_settings.writeInteger(setting::key(n), binding(n).KeyIndex);
        AssignWord(n, binding(n));
    }
    RefreshButtonHints();
}

bool KeyConfig::drivesAButton(std::uint16_t keyCode) const {
    return keyCode != 0 &&
           std::any_of(KeyBindings.begin(), KeyBindings.end(),
                       [keyCode](const KeyBinding& b) { return b.KeyCode == keyCode; });
}

void KeyConfig::RefreshButtonHints() {
    std::array<std::string, 7> names;
    for (int n = 1; n <= 7; ++n) {
        const BindableKey* key = bindableKey(binding(n).KeyIndex);
        names[static_cast<std::size_t>(n - 1)] = key ? std::string(key->name) : kNoKeyName;
    }
    m_hints = buildButtonHints(names);
    // Runs only on a refresh: an observer set later hears nothing until the next one.
    if (m_hintObserver) {
        m_hintObserver(m_hints);
    }
}

}  // namespace mr
