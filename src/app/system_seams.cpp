#include "app/system_seams.h"

#include <chrono>
#include <ctime>

namespace mr {

LocalDateTime SystemLocalClock::now() {
    // localtime_r reads the time zone once per run; tzset() reads it again when it changed (a
    // stat of the zone file, or a changed TZ), so the watch follows a move to another zone.
    tzset();
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,        local.tm_min,     local.tm_sec};
}

SeededRandom::SeededRandom()
    : m_engine(static_cast<std::mt19937::result_type>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

int SeededRandom::draw(int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(m_engine);
}

}  // namespace mr
