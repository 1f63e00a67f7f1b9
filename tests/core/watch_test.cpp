// The watch displays: time of day, alarm, chronograph and date, and the colon's rhythm.
#include "device_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace mr::test {
namespace {

// The clock in modes 1 and 2 for a table of times of day: 12-hour figures, leading hour digit
// blank, minutes always two digits, AM until 11:59 and PM from 12:00.
TEST(WatchDisplay, ClockFiguresForATableOfTimes) {
    struct Case {
        int hour;
        int minute;
        std::string panel;
        bool pm;
    };
    const std::vector<Case> cases = {
        {0, 5, "1205", false},   {12, 30, "1230", true}, {13, 7, " 107", true},
        {9, 59, " 959", false},  {0, 0, "1200", false},  {11, 59, "1159", false},
        {10, 10, "1010", false}, {22, 45, "1045", true}, {23, 59, "1159", true},
        {12, 0, "1200", true},
    };
    for (int mode : {1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " at " + std::to_string(c.hour) + ":" +
                         std::to_string(c.minute));
            DeviceRig rig;
            rig.localTime.time = {2024, 6, 15, c.hour, c.minute, 30};
            rig.powerUp();
            if (mode == 2) {
                rig.pressTime();
            }
            rig.clock.advance(1);
            EXPECT_EQ(panelText(rig.lcd), c.panel);
            EXPECT_EQ(rig.lcd.visible(El::im_panel_time_pm), c.pm);
            EXPECT_EQ(rig.lcd.visible(El::im_panel_time_am), !c.pm);
            EXPECT_TRUE(rig.lcd.visible(El::im_panel_time_colon));
            EXPECT_FALSE(rig.lcd.visible(El::im_panel_bell));
        }
    }
}

// A change of minute, or of the half of the day, shows at the next firing.
TEST_F(DeviceFixture, ClockFollowsTheLocalTimeWithinHalfASecond) {
    localTime.time = {2024, 6, 15, 11, 59, 59};
    powerUp();
    clock.advance(1);
    ASSERT_EQ(panelText(lcd), "1159");
    localTime.time = {2024, 6, 15, 12, 0, 0};
    clock.advance(499);
    EXPECT_EQ(panelText(lcd), "1159");
    EXPECT_TRUE(lcd.visible(El::im_panel_time_am));
    clock.advance(1);
    EXPECT_EQ(panelText(lcd), "1200");
    EXPECT_TRUE(lcd.visible(El::im_panel_time_pm));
    EXPECT_FALSE(lcd.visible(El::im_panel_time_am));
}

// The date in mode 5: month, then day, leading digits blank, no AM or PM.
TEST(WatchDisplay, DateFiguresForATableOfDays) {
    const std::vector<std::pair<std::pair<int, int>, std::string>> cases = {
        {{1, 3}, " 1 3"},  {{12, 25}, "1225"}, {{10, 1}, "10 1"},
        {{9, 30}, " 930"}, {{2, 29}, " 229"},  {{11, 11}, "1111"},
    };
    for (const auto& [date, panel] : cases) {
        SCOPED_TRACE(panel);
        DeviceRig rig;
        rig.localTime.time = {2024, date.first, date.second, 15, 30, 0};
        rig.powerUp();
        for (int i = 0; i < 4; ++i) {
            rig.pressTime();
        }
        ASSERT_EQ(rig.device.DeviceMode, 5);
        rig.clock.advance(1);
        EXPECT_EQ(panelText(rig.lcd), panel);
        EXPECT_EQ(rig.lit(), (std::set<std::string>{"im_panel_date", "im_panel_time_colon"}));
    }
}

// Each blinking mode is entered with the colon dark; its first firing comes at once and lights
// it, then it is lit 500 ms and dark 500 ms.
TEST(WatchDisplay, ColonBlinksEveryHalfSecondInTheBlinkingModes) {
    for (int mode : {1, 3, 5}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        DeviceRig rig;
        rig.powerUp();
        if (mode != 1) {
            rig.clock.advance(777);  // some time in the clock first
        }
        while (rig.device.DeviceMode != mode) {
            rig.pressTime();
        }
        const std::int64_t entered = rig.clock.now();
        EXPECT_FALSE(rig.lcd.visible(El::im_panel_time_colon));
        std::vector<std::pair<std::int64_t, bool>> flips;
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(rig.clock.fireNext());
            flips.emplace_back(rig.clock.now() - entered, rig.lcd.visible(El::im_panel_time_colon));
        }
        EXPECT_EQ(flips, (std::vector<std::pair<std::int64_t, bool>>{
                             {1, true}, {501, false}, {1001, true}, {1501, false}, {2001, true}}));
        if (mode == 3) {
            EXPECT_EQ(panelText(rig.lcd), "1200");
            EXPECT_TRUE(rig.lcd.visible(El::im_panel_time_am));
        }
    }
}

// Entering mode 2 leaves the clock's timer alone: the colon keeps its rhythm and the time goes
// on updating; only the label changes.
TEST_F(DeviceFixture, ColonKeepsItsRhythmFromModeOneToTwo) {
    localTime.time = {2024, 6, 15, 8, 15, 0};
    powerUp();
    clock.advance(700);  // firings at 1 (lit) and 501 (dark)
    ASSERT_FALSE(lcd.visible(El::im_panel_time_colon));
    const auto restarts = device.Timer_Clock.restarts();
    pressTime();
    ASSERT_EQ(device.DeviceMode, 2);
    EXPECT_EQ(device.Timer_Clock.restarts(), restarts);
    EXPECT_TRUE(lcd.visible(El::im_panel_time_2));
    EXPECT_FALSE(lcd.visible(El::im_panel_time_1));
    EXPECT_FALSE(lcd.visible(El::im_panel_time_colon));
    EXPECT_EQ(panelText(lcd), " 815");
    localTime.time = {2024, 6, 15, 20, 16, 0};
    clock.advance(300);  // to 1000: nothing yet
    EXPECT_FALSE(lcd.visible(El::im_panel_time_colon));
    EXPECT_EQ(panelText(lcd), " 815");
    clock.advance(1);  // 1001: the firing of the old rhythm
    EXPECT_TRUE(lcd.visible(El::im_panel_time_colon));
    EXPECT_EQ(panelText(lcd), " 816");
    EXPECT_TRUE(lcd.visible(El::im_panel_time_pm));
    clock.advance(500);
    EXPECT_FALSE(lcd.visible(El::im_panel_time_colon));
}

// The chronograph shows 00:00 with a steady colon, and nothing changes until a button.
TEST_F(DeviceFixture, ChronographStaysStill) {
    powerUp();
    clock.advance(1);
    for (int i = 0; i < 3; ++i) {
        pressTime();
    }
    ASSERT_EQ(device.DeviceMode, 4);
    int changes = 0;
    lcd.setObserver([&](El, const Rect&) { ++changes; });
    const auto litBefore = lit();
    localTime.time = {2030, 3, 4, 17, 45, 0};
    clock.advance(120000);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(lit(), litBefore);
    EXPECT_EQ(lit(), (std::set<std::string>{"im_panel_chrono", "im_panel_time_colon"}));
    EXPECT_EQ(panelText(lcd), "0000");
    EXPECT_EQ(clock.untilNext(), -1);
}

}  // namespace
}  // namespace mr::test
