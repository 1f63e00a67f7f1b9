#pragma once
// Seams for a device that reaches nothing outside itself: no sound, settings that keep nothing
// (every read gives its default), a local time that stands still and draws from a seeded
// generator. The contact sheet poses its device with them, the benchmarks run theirs with them,
// and the tests' fakes build on them.

#include "core/seams.h"

#include <random>

namespace mr {

class SilentSound final : public SoundPlayer {
  public:
    void play(Sample) override {}
    void silence() override {}
};

class NoSettings final : public SettingsStore {
  public:
    int readInteger(std::string_view, int defaultValue) override { return defaultValue; }
    void writeInteger(std::string_view, int) override {}
};

class StillClock final : public LocalClock {
  public:
    StillClock() = default;
    explicit StillClock(const LocalDateTime& at) : time(at) {}
    LocalDateTime now() override { return time; }
    LocalDateTime time;
};

// The same seed gives the same draws, run after run.
class RepeatableRandom : public RandomSource {
  public:
    explicit RepeatableRandom(unsigned seed) : m_engine(seed) {}
    int draw(int count) override {
        return std::uniform_int_distribution<int>(0, count - 1)(m_engine);
    }

  private:
    std::mt19937 m_engine;
};

}  // namespace mr
