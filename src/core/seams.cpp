/*
 * Holds the default compare-and-write for settings and the strict reader of stored integers.
 */
#include "core/seams.h"

#include <charconv>
#include <limits>

namespace mr {

int SettingsStore::raiseInteger(std::string_view name, int value) {
    // Read with a default below value, so that a missing value is beaten.
    const int below = value == std::numeric_limits<int>::min() ? value : value - 1;
    const int stored = readInteger(name, below);
    if (stored >= value) {
        return stored;
    }
    writeInteger(name, value);
    return value;
}

bool parseStoredInteger(std::string_view text, int& value) {
    // std::from_chars takes a minus but no plus, so the plus is dropped here, and "+-5" is refused
    // before it could pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    if (text.empty()) {
        return false;
    }
    int parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Requiring the parse to reach the end refuses "12a"; a number too large for int fails through
    // ec.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace mr
