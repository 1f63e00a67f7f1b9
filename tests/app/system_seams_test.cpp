// The local time the watch reads follows a change of the time zone while the program runs, as
// when the user travels or changes the system's zone: each reading uses the zone of its moment.

#include "app/system_seams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace mr {
namespace {

// How far the reading's wall clock stands from UTC, in seconds.
long offsetOf(const LocalDateTime& local, std::time_t utcBefore) {
    std::tm fields{};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    return static_cast<long>(timegm(&fields) - utcBefore);
}

class LocalTimeSeam : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            m_saved = tz;
        }
    }
    void TearDown() override {
        if (m_saved) {
            setenv("TZ", m_saved->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::optional<std::string> m_saved;
};

TEST_F(LocalTimeSeam, EachReadingFollowsTheZoneOfItsMoment) {
    struct Zone {
        const char* tz;
        long offset;  // seconds east of UTC
    };
    // In a row, each changed between two readings, half-hour and quarter-hour zones among them.
    const Zone zones[] = {
        {"UTC0", 0},
        {"EST5", -5 * 3600},
        {"IST-5:30", 5 * 3600 + 1800},
        {"UTC0", 0},
        {"<+1345>-13:45", 13 * 3600 + 45 * 60},
        {"<-10>10", -36000},
    };
    SystemLocalClock clock;
    for (const Zone& zone : zones) {
        SCOPED_TRACE(zone.tz);
        setenv("TZ", zone.tz, 1);
        const std::time_t before = std::time(nullptr);
        const long offset = offsetOf(clock.now(), before);
        // The reading may fall a second or two after `before`.
        EXPECT_GE(offset, zone.offset);
        EXPECT_LE(offset, zone.offset + 2);
    }
}

}  // namespace
}  // namespace mr
