/*
 * Drives timers by a virtual clock, so hours or milliseconds pass at once and each firing time is
 * exact. A test sets interval and enabled state, moves the clock with advance or fireNext, and
 * compares the list of firings, times and order alike. Time counts from the last real change of
 * interval or enabling.
 */
#include "core/timer.h"

#include "core/virtual_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mr {
namespace {

struct Firing {
    std::int64_t time;
    std::string timer;
    friend bool operator==(const Firing&, const Firing&) = default;
};

class TimerRule : public ::testing::Test {
  protected:
    // The handler keeps a reference to the timer and reads the clock during the firing, so an
    // entry holds the due time, not the time advance ends at.
    void record(Timer& timer) {
        timer.setHandler([this, &timer] { fired.push_back({clock.now(), timer.name()}); });
    }

    // Declared before the timers, which are built on it, so it is constructed first and destroyed
    // last.
    VirtualClock clock;
    Timer a{clock, "a"};
    Timer b{clock, "b"};
    std::vector<Firing> fired;
};

TEST_F(TimerRule, StartsDisabledWithIntervalOne) {
    EXPECT_FALSE(a.enabled());
    EXPECT_EQ(a.interval(), 1);
    record(a);
    clock.advance(100);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimerRule, FiresEveryIntervalWhileEnabled) {
    record(a);
    a.setInterval(100);
    a.setEnabled(true);
    clock.advance(350);
    EXPECT_EQ(fired, (std::vector<Firing>{{100, "a"}, {200, "a"}, {300, "a"}}));
}

TEST_F(TimerRule, ChangingTheIntervalRestartsTheCount) {
    record(a);
    a.setInterval(100);
    a.setEnabled(true);
    clock.advance(60);
    a.setInterval(50);  // counts from 60
    clock.advance(100);
    EXPECT_EQ(fired, (std::vector<Firing>{{110, "a"}, {160, "a"}}));
}

TEST_F(TimerRule, SettingThePresentValueChangesNothing) {
    record(a);
    a.setInterval(100);
    a.setEnabled(true);
    clock.advance(60);
    // A restart here would move the first firing to 160, past the end of the run at 110.
    a.setInterval(100);
    a.setEnabled(true);
    clock.advance(50);
    EXPECT_EQ(fired, (std::vector<Firing>{{100, "a"}}));
}

TEST_F(TimerRule, ReenablingRestartsTheCount) {
    record(a);
    a.setInterval(100);
    a.setEnabled(true);
    clock.advance(60);
    a.setEnabled(false);
    clock.advance(20);
    a.setEnabled(true);  // counts from 80
    clock.advance(120);
    // The 40 left when the timer was disabled at 60 are not resumed: 80 + 100 = 180.
    EXPECT_EQ(fired, (std::vector<Firing>{{180, "a"}}));
}

TEST_F(TimerRule, IntervalChangedWhileDisabledTakesEffectAtEnable) {
    record(a);
    a.setInterval(70);
    clock.advance(500);
    a.setEnabled(true);
    clock.advance(140);
    EXPECT_EQ(fired, (std::vector<Firing>{{570, "a"}, {640, "a"}}));
}

// The watch handlers start at interval 1 and set 500 at each firing: only the first firing
// restarts the count.
TEST_F(TimerRule, HandlerSettingItsOwnIntervalRestartsOnlyOnChange) {
    a.setHandler([this] {
        fired.push_back({clock.now(), "a"});
        // At time 1 this changes 1 to 500, so the next firing is at 1 + 500 = 501.
        a.setInterval(500);
    });
    a.setEnabled(true);
    clock.advance(1600);
    EXPECT_EQ(fired, (std::vector<Firing>{{1, "a"}, {501, "a"}, {1001, "a"}, {1501, "a"}}));
}

TEST_F(TimerRule, TiesFireInTheOrderTheirCountsStarted) {
    record(a);
    record(b);
    // b is enabled first although a is constructed first, and the order holds in the second round
    // too.
    b.setInterval(100);
    b.setEnabled(true);
    a.setInterval(100);
    a.setEnabled(true);
    clock.advance(200);
    EXPECT_EQ(fired, (std::vector<Firing>{{100, "b"}, {100, "a"}, {200, "b"}, {200, "a"}}));
}

TEST_F(TimerRule, HandlerMayStopAnotherDueTimer) {
    record(b);
    a.setHandler([this] {
        fired.push_back({clock.now(), "a"});
        // Both are due at 100 and a goes first, so b is stopped when already due and must stay
        // silent.
        b.setEnabled(false);
    });
    a.setInterval(100);
    a.setEnabled(true);
    b.setInterval(100);
    b.setEnabled(true);
    clock.advance(100);
    EXPECT_EQ(fired, (std::vector<Firing>{{100, "a"}}));
}

TEST_F(TimerRule, HandlerMayStopItself) {
    a.setHandler([this] {
        fired.push_back({clock.now(), "a"});
        a.setEnabled(false);
    });
    a.setInterval(30);
    a.setEnabled(true);
    clock.advance(1000);
    EXPECT_EQ(fired, (std::vector<Firing>{{30, "a"}}));
    // With no timer enabled there is no next firing, which untilNext reports as -1.
    EXPECT_EQ(clock.untilNext(), -1);
}

TEST_F(TimerRule, FireNextJumpsToTheNextDueTimer) {
    record(a);
    a.setInterval(1750);
    a.setEnabled(true);
    EXPECT_EQ(clock.untilNext(), 1750);
    EXPECT_TRUE(clock.fireNext());
    EXPECT_EQ(clock.now(), 1750);
    a.setEnabled(false);
    EXPECT_FALSE(clock.fireNext());
}

}  // namespace
}  // namespace mr
