#pragma once
// Fakes for the device's seams: a recording sound player, a settings store in memory, a settable
// local time, a scripted random source, and pictures that say which digit they are.

#include "core/lcd/lcd_model.h"
#include "core/seams.h"
#include "core/stand_ins.h"
#include "core/virtual_clock.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace mr::test {

struct PlayedSample {
    std::int64_t time;
    Sample sample;
    friend bool operator==(const PlayedSample&, const PlayedSample&) = default;
};

class RecordingSound final : public SoundPlayer {
  public:
    explicit RecordingSound(const VirtualClock& clock) : m_clock(clock) {}
    void play(Sample sample) override { played.push_back({m_clock.now(), sample}); }
    void silence() override { ++silenced; }

    std::vector<PlayedSample> played;
    int silenced = 0;

  private:
    const VirtualClock& m_clock;
};

class MemorySettings final : public SettingsStore {
  public:
    int readInteger(std::string_view name, int defaultValue) override {
        auto it = values.find(std::string(name));
        int value = defaultValue;
        if (it == values.end() || !parseStoredInteger(it->second, value)) {
            return defaultValue;
        }
        return value;
    }
    void writeInteger(std::string_view name, int value) override {
        values[std::string(name)] = std::to_string(value);
        writes.emplace_back(std::string(name), std::to_string(value));
    }
    std::optional<std::string> readText(std::string_view name) override {
        auto it = values.find(std::string(name));
        if (it == values.end()) {
            return std::nullopt;
        }
        return it->second;
    }

    std::map<std::string, std::string> values;
    std::vector<std::pair<std::string, std::string>> writes;
};

// A local time the test sets.
using FixedClock = StillClock;

// Gives the scripted draws first, then draws from the seeded generator.
class ScriptedRandom final : public RepeatableRandom {
  public:
    explicit ScriptedRandom(unsigned seed = 1) : RepeatableRandom(seed) {}
    int draw(int count) override {
        ++draws;
        if (!script.empty()) {
            last = script.front();
            script.pop_front();
        } else {
            last = RepeatableRandom::draw(count);
        }
        return last;
    }

    std::deque<int> script;
    int draws = 0;
    int last = -1;  // the value of the latest draw
};

// A picture that only knows its size and a label; digit pictures carry their digit.
class LabelledPicture final : public Picture {
  public:
    LabelledPicture(std::string label, int width = 10, int height = 10)
        : label(std::move(label)), m_width(width), m_height(height) {}
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    std::string label;

  private:
    int m_width;
    int m_height;
};

// Gives every element a picture named after it, the number pictures "0".."9", and places every
// element so that it has an area (which the change observer needs).
void dressModel(LcdModel& lcd);

// What a digit slot shows: "0".."9", or "" when blank.
std::string slotText(const LcdModel& lcd, int slot);
// The four slots as a string, a blank slot as a space: " 107".
std::string panelText(const LcdModel& lcd);

}  // namespace mr::test
