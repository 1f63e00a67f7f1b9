// When the audio device opens and closes, on a test's own clock: the first playback opens it,
// a quiet spell closes it, a playback during the close opens it again, and after a failure or a
// loss it is tried again at most every retry interval while playbacks keep coming, and not at
// all once they stop.

#include "sound/device_lifetime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace mr::test {
namespace {

using namespace std::chrono_literals;
using sound::DeviceLifetime;
using Action = DeviceLifetime::Action;

class Lifetime : public ::testing::Test {
  protected:
    // quiet close 3000 ms, retry 2000 ms, loss check 500 ms
    DeviceLifetime life{sound::LifetimeTimes{}};
    const DeviceLifetime::Clock::time_point t0{};
    DeviceLifetime::Clock::time_point at(std::chrono::milliseconds ms) const { return t0 + ms; }
};

TEST_F(Lifetime, NothingPlayedNothingOpensAndNothingWakes) {
    EXPECT_EQ(life.next(at(0ms), false, false), Action::None);
    EXPECT_EQ(life.next(at(100000ms), false, false), Action::None);
    EXPECT_EQ(life.wakeAt(), std::nullopt);
}

TEST_F(Lifetime, TheFirstPlaybackOpensAndAQuietSpellCloses) {
    life.played(at(1000ms));
    EXPECT_EQ(life.wakeAt(), at(1000ms));
    EXPECT_EQ(life.next(at(1000ms), true, false), Action::Open);
    life.opened(true, at(1001ms));
    EXPECT_FALSE(life.wanted());
    // Checked every 500 ms while open; the beep ends at 1200 ms.
    EXPECT_EQ(life.wakeAt(), at(1501ms));
    EXPECT_EQ(life.next(at(1200ms), true, false), Action::None);
    EXPECT_EQ(life.next(at(1700ms), false, false), Action::None);
    EXPECT_EQ(life.wakeAt(), at(2200ms));
    // 3000 ms after it last sounded (1200 ms): close, and sleep until the next playback.
    EXPECT_EQ(life.next(at(4100ms), false, false), Action::None);
    EXPECT_EQ(life.next(at(4200ms), false, false), Action::Close);
    life.closed();
    EXPECT_EQ(life.wakeAt(), std::nullopt);
}

TEST_F(Lifetime, AQuietCloseNeverDelaysTheNextOpen) {
    // A quiet spell shorter than the retry interval: the open after it is not a retry.
    DeviceLifetime quick{sound::LifetimeTimes{100ms, 2000ms, 20ms}};
    quick.played(at(0ms));
    ASSERT_EQ(quick.next(at(0ms), true, false), Action::Open);
    quick.opened(true, at(0ms));
    ASSERT_EQ(quick.next(at(150ms), false, false), Action::Close);
    quick.closed();
    quick.played(at(160ms));
    EXPECT_EQ(quick.next(at(160ms), false, false), Action::Open);
}

TEST_F(Lifetime, APlaybackWhileItClosesOpensItAgainRightAfter) {
    life.played(at(0ms));
    ASSERT_EQ(life.next(at(0ms), true, false), Action::Open);
    life.opened(true, at(0ms));
    ASSERT_EQ(life.next(at(3000ms), false, false), Action::Close);
    // The close takes its time; a playback comes meanwhile.
    EXPECT_TRUE(life.played(at(3100ms))) << "the thread must see to it";
    life.closed();
    EXPECT_TRUE(life.wanted());
    EXPECT_LE(life.wakeAt(), at(3400ms));
    EXPECT_EQ(life.next(at(3400ms), false, false), Action::Open) << "no retry wait after a close";
}

TEST_F(Lifetime, PlaybacksAFewSecondsApartKeepItOpen) {
    life.played(at(0ms));
    life.next(at(0ms), true, false);
    life.opened(true, at(0ms));
    for (int tick = 1; tick <= 20; ++tick) {
        const auto now = at(std::chrono::milliseconds(tick * 2500));
        EXPECT_EQ(life.next(now - 1ms, false, false), Action::None) << tick;
        life.played(now);
        EXPECT_EQ(life.next(now, true, false), Action::None) << tick;
    }
    EXPECT_TRUE(life.isOpen());
}

TEST_F(Lifetime, AFailedOpenIsRetriedEveryRetryIntervalWhilePlaybacksCome) {
    life.played(at(0ms));
    ASSERT_EQ(life.next(at(0ms), true, false), Action::Open);
    life.opened(false, at(5ms));
    // Ticks every 500 ms: an attempt at most every 2000 ms.
    int attempts = 0;
    for (int ms = 500; ms <= 6000; ms += 500) {
        life.played(at(std::chrono::milliseconds(ms)));
        if (life.next(at(std::chrono::milliseconds(ms)), false, false) == Action::Open) {
            ++attempts;
            EXPECT_GE(ms, 2005) << "too early";
            life.opened(false, at(std::chrono::milliseconds(ms)));
        }
    }
    EXPECT_EQ(attempts, 2);  // at 2500 and 4500 ms
    // The server is back: the next attempt succeeds.
    life.played(at(6500ms));
    ASSERT_EQ(life.next(at(6500ms), true, false), Action::Open);
    life.opened(true, at(6502ms));
    EXPECT_TRUE(life.isOpen());
}

TEST_F(Lifetime, ALostDeviceClosesAndReopensForTheNextPlaybacks) {
    life.played(at(0ms));
    life.next(at(0ms), true, false);
    life.opened(true, at(0ms));
    life.played(at(400ms));
    ASSERT_EQ(life.next(at(500ms), true, true), Action::Close);
    life.closed();
    EXPECT_TRUE(life.wanted());
    EXPECT_EQ(life.wakeAt(), at(2500ms));
    EXPECT_EQ(life.next(at(1500ms), false, false), Action::None);
    life.played(at(2400ms));
    EXPECT_EQ(life.next(at(2500ms), false, false), Action::Open);
}

TEST_F(Lifetime, RetriesStopWhenNothingPlaysAnyMore) {
    life.played(at(0ms));
    life.next(at(0ms), true, false);
    life.opened(false, at(0ms));
    // The demand runs out 3000 ms after the last playback: no more attempts, no more wake-ups.
    EXPECT_EQ(life.wakeAt(), at(2000ms));
    EXPECT_EQ(life.next(at(2000ms), false, false), Action::Open);
    life.opened(false, at(2000ms));
    EXPECT_EQ(life.wakeAt(), at(3000ms));
    EXPECT_EQ(life.next(at(3000ms), false, false), Action::None);
    EXPECT_FALSE(life.wanted());
    EXPECT_EQ(life.wakeAt(), std::nullopt);
    // A later playback asks again, at once, as the last attempt is long past.
    life.played(at(60000ms));
    EXPECT_EQ(life.next(at(60000ms), false, false), Action::Open);
}

TEST_F(Lifetime, APlaybackTheThreadComesToLateStillGetsOneAttempt) {
    // The device's thread may come to a playback long after it was made (a busy machine, a
    // thread started late). Its beep is too old to play by then, but the device opens for it,
    // so the next beep is on time; when that attempt fails, nothing more is tried.
    struct History {
        const char* name;
        void (*before)(DeviceLifetime&, DeviceLifetime::Clock::time_point t0);
        std::chrono::milliseconds playedAt;
    };
    const History histories[] = {
        {"the first playback", [](DeviceLifetime&, DeviceLifetime::Clock::time_point) {}, 0ms},
        {"after a quiet close",
         [](DeviceLifetime& l, DeviceLifetime::Clock::time_point t) {
             l.played(t);
             l.next(t, true, false);
             l.opened(true, t);
             l.next(t + 3000ms, false, false);
             l.closed();
         },
         10000ms},
        {"after a failed open",
         [](DeviceLifetime& l, DeviceLifetime::Clock::time_point t) {
             l.played(t);
             l.next(t, true, false);
             l.opened(false, t);
         },
         500ms},
        {"after a lost device",
         [](DeviceLifetime& l, DeviceLifetime::Clock::time_point t) {
             l.played(t);
             l.next(t, true, false);
             l.opened(true, t);
             l.next(t + 500ms, true, true);
             l.closed();
         },
         600ms},
    };
    // 3000 ms is the quiet spell; the retry interval (2000 ms) has passed in each.
    for (const auto late : {3000ms, 3001ms, 60000ms}) {
        for (const History& h : histories) {
            SCOPED_TRACE(::testing::Message() << h.name << ", " << late.count() << " ms late");
            DeviceLifetime l{sound::LifetimeTimes{}};
            h.before(l, t0);
            const auto played = at(h.playedAt);
            l.played(played);
            EXPECT_LE(l.wakeAt(), played + late) << "the thread is not told to wait past it";
            ASSERT_EQ(l.next(played + late, false, false), Action::Open);
            l.opened(false, played + late);
            EXPECT_EQ(l.next(played + late, false, false), Action::None);
            EXPECT_FALSE(l.wanted()) << "one attempt answers it";
            EXPECT_EQ(l.wakeAt(), std::nullopt);
        }
    }
}

}  // namespace
}  // namespace mr::test
