#pragma once
// The small interfaces through which the device reaches the world: sound, the per-user settings,
// the local time and the random source. The program binds them to SDL, the settings file and the
// system clock; tests bind them to fakes.

#include <optional>
#include <string>
#include <string_view>

namespace mr {

// The handheld's six recordings, in the order in which they are loaded and released.
enum class Sample { Gameover, Got, Miss, Start, Moveup, Movedown };
inline constexpr int kSampleCount = 6;

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // Starts one playback and returns at once; playbacks overlap.
    virtual void play(Sample sample) = 0;
    // Stops everything that is playing.
    virtual void silence() = 0;
};

// The per-user settings. Every value is text: integers as decimal digits, Booleans as "1"/"0".
// A missing value, or one whose text is not an integer, reads as the default. Each write is on
// disk before the call returns. The names of the values are in core/settings_names.h.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual int readInteger(std::string_view name, int defaultValue) = 0;
    virtual void writeInteger(std::string_view name, int value) = 0;
    // The text of a value as stored, or nothing when the store does not hold it. A store that
    // keeps integers alone holds no text.
    virtual std::optional<std::string> readText(std::string_view /*name*/) { return std::nullopt; }
    // Stores value only if it beats the integer stored under name (any value beats a missing one
    // or one that is not an integer), comparing and writing in one step that no other writer of
    // the store can come between. Returns the integer stored afterwards, as far as it is known.
    // This default is for a store that has no other writer.
    virtual int raiseInteger(std::string_view name, int value);

    bool readBool(std::string_view name, bool defaultValue) {
        return readInteger(name, defaultValue ? 1 : 0) != 0;
    }
    void writeBool(std::string_view name, bool value) { writeInteger(name, value ? 1 : 0); }
};

// Reads the text of a stored integer: an optional sign and decimal digits within the 32-bit
// range, nothing else. Returns false, leaving value alone, for any other text.
bool parseStoredInteger(std::string_view text, int& value);

struct LocalDateTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
};

class LocalClock {
  public:
    virtual ~LocalClock() = default;
    virtual LocalDateTime now() = 0;
};

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A uniform draw from 0..count-1.
    virtual int draw(int count) = 0;
};

}  // namespace mr
