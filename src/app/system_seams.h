#pragma once
// The device's seams bound to the real world: the local wall-clock time, in the time zone of the
// moment it is read, and a random generator seeded once at start-up from the high-resolution
// clock.

#include "core/seams.h"

#include <random>

namespace mr {

class SystemLocalClock final : public LocalClock {
  public:
    LocalDateTime now() override;
};

class SeededRandom final : public RandomSource {
  public:
    SeededRandom();
    int draw(int count) override;

  private:
    std::mt19937 m_engine;
};

}  // namespace mr
