// Misses, the game-over sequence and the high scores.
#include "device_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace mr::test {
namespace {

using Names = std::set<std::string>;
using Timers = std::map<std::string, int>;

void place(DeviceRig& rig, int row, int col, int value) {
    rig.device.Board(row, col) = value;
    rig.lcd.setVisible(ItemFigures(row, col), value != 0);
}

// A miss at each level's interval: the miss figure shows for the interval plus 400 ms, the
// hero buttons are dead until it goes dark, and the next tick, of the same row, comes one
// interval after. An item caught before the miss is dark between step 2 and that tick.
TEST(MissSequence, TimingAndPictureAtEachLevel) {
    struct Case {
        int mode;
        int score;
        int phase;
        int interval;
        int shownFor;
    };
    const std::vector<Case> cases = {
        {8, 0, 1, 500, 900},
        {8, 100, 2, 440, 840},
        {9, 0, 2, 440, 840},
        {9, 150, 1, 380, 780},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", score " + std::to_string(c.score));
        DeviceRig rig;
        rig.random.script.assign(10, 1);  // nothing new enters
        rig.startGame(c.mode);
        rig.device.Score = c.score;
        rig.device.Gam_Set_Level();
        rig.device.Phase = c.phase;
        // The row that is not due to move holds a caught item and a plain one; the miss is at
        // a post of the row that is due (hero at post 1).
        const int still = c.phase == 1 ? 2 : 1;
        const int caughtCol = 4;
        const int plainCol = 9;
        const int missRow = c.phase;
        const int missCol = 7;
        const int missPost = missRow == 1 ? 2 : 4;
        place(rig, still, caughtCol, 2);
        place(rig, still, plainCol, 1);
        place(rig, missRow, missCol, 1);
        const std::string item = "im_item_" + std::to_string(missRow) + "7";
        const std::string miss = "im_miss_" + std::to_string(missRow) + "7";
        const std::string obstacle = "im_obstacle_" + std::to_string(missRow) + "7";
        const std::string caught = "im_item_" + std::to_string(still) + std::to_string(caughtCol);

        ASSERT_TRUE(rig.clock.fireNext());  // the tick that finds the miss
        const std::int64_t t = rig.clock.now();
        EXPECT_EQ(t, 1750 + c.interval);
        EXPECT_EQ(rig.device.MissedPost, missPost);
        EXPECT_EQ(rig.device.MissStep, 1);
        EXPECT_TRUE(rig.sound.played.empty());
        EXPECT_EQ(rig.running(), (Timers{{"Timer_Miss", 1}}));
        EXPECT_EQ(rig.device.Phase, c.phase);
        EXPECT_TRUE(rig.lit().count(item));  // nothing redrawn yet

        rig.clock.advance(1);  // step 1
        auto lit = rig.lit();
        EXPECT_TRUE(lit.count(miss));
        EXPECT_FALSE(lit.count(item));
        EXPECT_FALSE(lit.count(obstacle));
        EXPECT_EQ(rig.device.Board(missRow, missCol), 0);
        EXPECT_EQ(rig.sound.played, (std::vector<PlayedSample>{{t + 1, Sample::Miss}}));
        EXPECT_EQ(rig.device.MissCount, 1);
        EXPECT_TRUE(lit.count("im_panel_miss_01"));
        EXPECT_FALSE(lit.count("im_panel_miss_02"));
        EXPECT_EQ(rig.running(), (Timers{{"Timer_Miss", c.shownFor}}));

        rig.clock.advance(c.shownFor - 1);
        EXPECT_TRUE(rig.lcd.visible(MissFigures(missRow, missCol)));
        rig.pressPost(3);
        EXPECT_EQ(rig.device.HeroRow, 1) << "hero moved during the miss";

        rig.clock.advance(1);  // step 2: play resumes
        lit = rig.lit();
        EXPECT_FALSE(lit.count(miss));
        EXPECT_TRUE(lit.count(obstacle));
        EXPECT_FALSE(lit.count("im_obstacle_14"));  // the hero rests at post 1
        EXPECT_TRUE(lit.count("im_hero_14_up"));
        EXPECT_FALSE(lit.count(caught));
        EXPECT_TRUE(lit.count("im_item_" + std::to_string(still) + std::to_string(plainCol)));
        EXPECT_TRUE(rig.device.InputAccepted);
        EXPECT_EQ(rig.running(), (Timers{{"Timer_Game", c.interval}}));
        EXPECT_TRUE(lit.count("im_panel_miss_01"));

        rig.sound.played.clear();
        ASSERT_TRUE(rig.clock.fireNext());  // the next tick
        EXPECT_EQ(rig.clock.now(), t + 1 + c.shownFor + c.interval);
        EXPECT_EQ(rig.samples(),
                  std::vector<Sample>{c.phase == 1 ? Sample::Moveup : Sample::Movedown});
        EXPECT_TRUE(rig.lcd.visible(ItemFigures(still, caughtCol)));
    }
}

// The fifth miss: step 2 after 120 ms, Gameover at once, mode 10 1750 ms later with the final
// picture held unchanged for 30000 ms, then the clock.
TEST_F(DeviceFixture, FifthMissAndTheGameOverSequence) {
    random.script.assign(10, 1);
    localTime.time = {2024, 1, 1, 14, 20, 0};
    startGame(8);
    device.MissCount = 4;
    device.Score = 7;
    place(*this, 2, 2, 1);
    place(*this, 1, 7, 1);
    ASSERT_TRUE(clock.fireNext());
    const std::int64_t t = clock.now();
    ASSERT_EQ(device.MissedPost, 2);

    clock.advance(1);
    EXPECT_EQ(device.MissCount, 5);
    EXPECT_EQ(running(), (Timers{{"Timer_Miss", 120}}));
    clock.advance(119);
    EXPECT_FALSE(device.Timer_Game_Over.enabled());
    clock.advance(1);  // step 2 of the fifth miss
    EXPECT_TRUE(device.Timer_Game_Over.enabled());
    EXPECT_FALSE(device.Timer_Game.enabled());
    clock.advance(1);  // game-over phase 1
    EXPECT_EQ(sound.played,
              (std::vector<PlayedSample>{{t + 1, Sample::Miss}, {t + 122, Sample::Gameover}}));
    clock.advance(1749);
    EXPECT_EQ(device.DeviceMode, 8);
    pressA();  // still in play: the front buttons are ignored
    EXPECT_EQ(device.DeviceMode, 8);
    clock.advance(1);  // phase 2
    ASSERT_EQ(device.DeviceMode, 10);
    EXPECT_EQ(clock.now(), t + 1872);

    const Names finalPicture = {"im_panel_game_a",  "im_panel_miss_01", "im_panel_miss_02",
                                "im_panel_miss_03", "im_panel_miss_04", "im_panel_miss_05",
                                "im_hero_14",       "im_hero_14_up",    "im_obstacle_24",
                                "im_obstacle_27",   "im_miss_17",       "im_item_22"};
    EXPECT_EQ(lit(), finalPicture);
    EXPECT_FALSE(device.InputAccepted);
    const std::string panel = panelText(lcd);
    for (int i = 0; clock.now() + 100 < t + 31872; ++i) {
        clock.advance(100);
        pressPost(1 + i % 4);
        ASSERT_EQ(device.DeviceMode, 10) << "at " << clock.now() - t;
        ASSERT_EQ(lit(), finalPicture) << "at " << clock.now() - t;
        ASSERT_EQ(panelText(lcd), panel);
    }
    clock.advance(t + 31871 - clock.now());
    EXPECT_EQ(device.DeviceMode, 10);
    clock.advance(1);  // phase 3
    EXPECT_EQ(device.DeviceMode, 1);
    EXPECT_EQ(running(), (Timers{{"Timer_Clock", 1}}));
    clock.advance(1);
    EXPECT_EQ(panelText(lcd), " 220");
    EXPECT_EQ(lit(), (Names{"im_panel_time_1", "im_panel_time_pm", "im_panel_time_colon"}));
    EXPECT_EQ(sound.played.size(), 2u);
}

// A better score is stored at game-over phase 2, an equal or lower one stores nothing; the
// display wraps at 10000 but the stored score is whole.
TEST(HighScores, StoredOnlyWhenBeaten) {
    struct Case {
        int mode;
        int hiA;
        int hiB;
        int finalScore;
        int expectA;
        int expectB;
        std::vector<std::pair<std::string, std::string>> writes;
        std::string panel;
    };
    const std::vector<Case> cases = {
        {8, 10, 0, 10, 10, 0, {}, "  10"},
        {8, 10, 0, 11, 11, 0, {{"HiScore1", "11"}}, "  11"},
        {8, 10, 50, 3, 10, 50, {}, "   3"},
        {8, 0, 0, 0, 0, 0, {}, "   0"},
        {9, 10, 20, 20, 10, 20, {}, "  20"},
        {9, 10, 20, 21, 10, 21, {{"HiScore2", "21"}}, "  21"},
        {9, 30, 5, 6, 30, 6, {{"HiScore2", "6"}}, "   6"},
        {8, 9999, 0, 12345, 12345, 0, {{"HiScore1", "12345"}}, "2345"},
        {9, 0, 10000, 10001, 0, 10001, {{"HiScore2", "10001"}}, "   1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", final " + std::to_string(c.finalScore));
        DeviceRig rig;
        rig.random.script.assign(10, 1);
        rig.device.HiScoreA = c.hiA;
        rig.device.HiScoreB = c.hiB;
        rig.startGame(c.mode);
        rig.device.MissCount = 4;
        if (c.finalScore > 0) {
            // The last point is scored by the device itself, so the display shows it as play
            // would: a catch at the hero's post in step 3.
            rig.device.Score = c.finalScore - 1;
            rig.device.Gam_Set_Level();
            place(rig, 1, 4, 1);
            rig.device.Phase = 2;
            ASSERT_TRUE(rig.fireUntil([&] { return rig.device.Score == c.finalScore; }, 3));
        }
        place(rig, 2, 7, 1);  // the fifth miss at the next tick
        ASSERT_TRUE(rig.fireUntil([&] { return rig.device.DeviceMode == 10; }, 20));
        EXPECT_EQ(rig.device.HiScoreA, c.expectA);
        EXPECT_EQ(rig.device.HiScoreB, c.expectB);
        EXPECT_EQ(rig.settings.writes, c.writes);
        EXPECT_EQ(panelText(rig.lcd), c.panel);
        EXPECT_EQ(rig.device.Score, c.finalScore);
        // Nothing else is written later.
        rig.clock.advance(40000);
        EXPECT_EQ(rig.device.DeviceMode, 1);
        EXPECT_EQ(rig.settings.writes, c.writes);
    }
}

// A second instance may store a record while this one plays: the result is compared with the
// store as it is at game over as well as with this instance's copy, and only a result that beats
// both is stored. From then on the game choice shows the better of the stored record and this
// instance's own.
TEST(HighScores, ARecordStoredMeanwhileByAnotherInstanceIsKept) {
    struct Case {
        int mode;
        int copy;
        std::string storedMeanwhile;  // empty: nothing stored
        int finalScore;
        std::vector<std::pair<std::string, std::string>> writes;
        int expectShown;
    };
    const std::vector<Case> cases = {
        {8, 50, "100", 60, {}, 100},  // the old record of 50 must not overwrite 100
        {8, 0, "100", 60, {}, 100},   // a first game of this instance, beaten meanwhile
        {8, 50, "100", 100, {}, 100},
        {8, 50, "100", 101, {{"HiScore1", "101"}}, 101},
        {8, 80, "40", 60, {}, 80},  // the copy still counts
        {8, 0, "abc", 5, {{"HiScore1", "5"}}, 5},
        {8, 50, "", 60, {{"HiScore1", "60"}}, 60},
        {9, 10, "30", 20, {}, 30},
        {9, 0, "30", 20, {}, 30},
        {9, 10, "30", 31, {{"HiScore2", "31"}}, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", copy " + std::to_string(c.copy) +
                     ", stored " + c.storedMeanwhile + ", final " + std::to_string(c.finalScore));
        DeviceRig rig;
        rig.random.script.assign(10, 1);
        const std::string name = c.mode == 8 ? "HiScore1" : "HiScore2";
        (c.mode == 8 ? rig.device.HiScoreA : rig.device.HiScoreB) = c.copy;
        const int otherCopy = c.mode == 8 ? rig.device.HiScoreB : rig.device.HiScoreA;
        rig.startGame(c.mode);
        if (!c.storedMeanwhile.empty()) {
            rig.settings.values[name] = c.storedMeanwhile;
        }
        rig.device.MissCount = 4;
        rig.device.Score = c.finalScore - 1;
        rig.device.Gam_Set_Level();
        place(rig, 1, 4, 1);
        rig.device.Phase = 2;
        ASSERT_TRUE(rig.fireUntil([&] { return rig.device.Score == c.finalScore; }, 3));
        place(rig, 2, 7, 1);
        ASSERT_TRUE(rig.fireUntil([&] { return rig.device.DeviceMode == 10; }, 20));
        EXPECT_EQ(rig.settings.writes, c.writes);
        EXPECT_EQ(c.mode == 8 ? rig.device.HiScoreA : rig.device.HiScoreB, c.expectShown);
        // The other game's record is not touched.
        EXPECT_EQ(c.mode == 8 ? rig.device.HiScoreB : rig.device.HiScoreA, otherCopy);
        rig.clock.advance(40000);
        ASSERT_EQ(rig.device.DeviceMode, 1);
        if (c.mode == 8) {
            rig.pressA();
        } else {
            rig.pressB();
        }
        EXPECT_EQ(panelText(rig.lcd), std::string(4 - std::to_string(c.expectShown).size(), ' ') +
                                          std::to_string(c.expectShown));
    }
}

// The high scores come from the settings, each with the present value as default; a value that
// is not a number keeps it.
TEST(HighScores, ReadFromTheSettings) {
    struct Case {
        std::map<std::string, std::string> stored;
        int expectA;
        int expectB;
    };
    const std::vector<Case> cases = {
        {{}, 3, 4},
        {{{"HiScore1", "120"}, {"HiScore2", "75"}}, 120, 75},
        {{{"HiScore1", "abc"}, {"HiScore2", "12x"}}, 3, 4},
        {{{"HiScore1", "-5"}}, -5, 4},
    };
    for (const auto& c : cases) {
        DeviceRig rig;
        rig.settings.values = c.stored;
        rig.device.HiScoreA = 3;
        rig.device.HiScoreB = 4;
        rig.device.readHiScores();
        EXPECT_EQ(rig.device.HiScoreA, c.expectA);
        EXPECT_EQ(rig.device.HiScoreB, c.expectB);
    }
}

// An edited negative high score shows as 0 at the game choice.
TEST_F(DeviceFixture, NegativeHighScoreShowsAsZero) {
    device.HiScoreA = -37;
    powerUp();
    pressA();
    EXPECT_EQ(panelText(lcd), "   0");
    // and a real score beats it
    clock.advance(1750);
    device.MissCount = 4;
    place(*this, 1, 7, 1);
    ASSERT_TRUE(fireUntil([this] { return device.DeviceMode == 10; }, 20));
    EXPECT_EQ(device.HiScoreA, 0);
    EXPECT_EQ(settings.values["HiScore1"], "0");
}

}  // namespace
}  // namespace mr::test
