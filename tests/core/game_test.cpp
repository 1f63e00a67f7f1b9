// Game play: the first ticks, catches, the entry and crowding rules, the hero's moves and the
// level table.
#include "core/lcd/vid.h"
#include "device_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mr::test {
namespace {

using Names = std::set<std::string>;

// The board as text, row 1 then row 2, '.' empty, 'o' item, 'X' caught.
std::string boardText(const Device& d) {
    std::string text;
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 10; ++c) {
            const int v = d.Board(r, c);
            text += v == 0 ? '.' : v == 1 ? 'o' : v == 2 ? 'X' : '?';
        }
        if (r == 1) {
            text += '|';
        }
    }
    return text;
}

// Which item figures are lit, in the same layout.
std::string itemsLit(const LcdModel& lcd) {
    std::string text;
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 10; ++c) {
            text += lcd.visible(ItemFigures(r, c)) ? '#' : '.';
        }
        if (r == 1) {
            text += '|';
        }
    }
    return text;
}

// Shows what a tick would have drawn for the cells a test places by hand.
void place(DeviceRig& rig, int row, int col, int value) {
    rig.device.Board(row, col) = value;
    rig.lcd.setVisible(ItemFigures(row, col), value != 0);
}

// The first three ticks of each game: the first item always enters row 1 at column 1, however
// the draw falls, and while CrowdLimit is 1 no second item joins it.
TEST(GameTick, FirstTicksOfGameAAndB) {
    for (const int mode : {8, 9}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const int interval = mode == 8 ? 500 : 440;
        DeviceRig rig;
        rig.random.script = {3, 0, 0};
        rig.startGame(mode);
        const std::int64_t start = rig.clock.now();

        rig.clock.advance(interval - 1);
        EXPECT_TRUE(rig.sound.played.empty());
        rig.clock.advance(1);
        EXPECT_EQ(boardText(rig.device), "o.........|..........");
        EXPECT_EQ(itemsLit(rig.lcd), "#.........|..........");
        EXPECT_EQ(rig.device.Phase, 2);

        rig.clock.advance(interval);
        EXPECT_EQ(boardText(rig.device), "o.........|..........");
        EXPECT_EQ(rig.device.Phase, 1);

        rig.clock.advance(interval);
        EXPECT_EQ(boardText(rig.device), ".o........|..........");
        EXPECT_EQ(itemsLit(rig.lcd), ".#........|..........");
        EXPECT_EQ(rig.sound.played,
                  (std::vector<PlayedSample>{{start + interval, Sample::Moveup},
                                             {start + 2 * interval, Sample::Movedown},
                                             {start + 3 * interval, Sample::Moveup}}));
        EXPECT_EQ(rig.random.draws, 3);
        EXPECT_EQ(rig.device.Score, 0);
        EXPECT_EQ(panelText(rig.lcd), "   0");
    }
}

// An item reaches post 1 at the seventh tick. Caught at once if the hero stands there (step
// 5.8); else the hero has until the next tick (step 3); else that tick is a miss.
TEST(GameTick, CatchAtArrivalOrByTheNextTick) {
    struct Case {
        const char* what;
        int heroAtArrival;
        int heroBeforeNextTick;
        Sample atArrival;
        bool missNext;
        Sample nextTick;
    };
    const std::vector<Case> cases = {
        {"waiting at the post", 1, 1, Sample::Got, false, Sample::Movedown},
        {"comes in time", 3, 1, Sample::Moveup, false, Sample::Got},
        {"comes from the other row's far post", 4, 1, Sample::Moveup, false, Sample::Got},
        {"stays away", 3, 3, Sample::Moveup, true, Sample::Got},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceRig rig;
        rig.random.script.assign(20, 0);
        rig.startGame(8);
        const std::int64_t start = rig.clock.now();
        if (c.heroAtArrival != 1) {
            rig.moveHero(c.heroAtArrival);
        }
        rig.clock.advance(start + 6 * 500 - rig.clock.now());
        ASSERT_EQ(boardText(rig.device), "..o.......|..........");
        rig.sound.played.clear();

        rig.clock.advance(500);  // tick 7: the item arrives at column 4
        EXPECT_EQ(rig.samples(), std::vector<Sample>{c.atArrival});
        const bool caughtAtArrival = c.atArrival == Sample::Got;
        EXPECT_EQ(boardText(rig.device),
                  caughtAtArrival ? "...X......|.........." : "...o......|..........");
        EXPECT_TRUE(rig.lcd.visible(El::im_item_14));

        if (c.heroBeforeNextTick != c.heroAtArrival) {
            rig.moveHero(c.heroBeforeNextTick);
        }
        rig.sound.played.clear();
        rig.clock.advance(start + 8 * 500 - rig.clock.now());  // tick 8, row 2's turn
        if (c.missNext) {
            EXPECT_TRUE(rig.sound.played.empty());
            EXPECT_EQ(rig.device.MissedPost, 1);
            EXPECT_EQ(rig.device.Phase, 2);
            EXPECT_FALSE(rig.device.InputAccepted);
            EXPECT_EQ(rig.running(), (std::map<std::string, int>{{"Timer_Miss", 1}}));
            EXPECT_EQ(rig.device.Score, 0);
            continue;
        }
        EXPECT_EQ(rig.samples(), std::vector<Sample>{c.nextTick});
        EXPECT_EQ(boardText(rig.device), "...X......|..........");
        EXPECT_EQ(rig.device.Score, 1);
        EXPECT_EQ(panelText(rig.lcd), "   1");
        EXPECT_EQ(rig.device.Phase, 1);
        EXPECT_TRUE(rig.lcd.visible(El::im_item_14));
    }
}

// A caught item walks on at its row's next move and must be caught again at the second post; an
// item that passes both posts scores two and leaves; the next one enters in the other row.
TEST_F(DeviceFixture, ItemPassingBothPostsScoresTwoThenLeaves) {
    random.script.assign(40, 0);
    startGame(8);
    const std::int64_t start = clock.now();
    const auto toTick = [&](int n) { clock.advance(start + n * 500 - clock.now()); };
    toTick(7);
    ASSERT_EQ(device.Score, 1);
    toTick(8);
    moveHero(2);  // post 1 may be left while the caught item stands there
    toTick(9);
    EXPECT_EQ(boardText(device), "....o.....|..........");
    EXPECT_EQ(device.MissCount, 0);
    sound.played.clear();
    toTick(13);
    EXPECT_EQ(boardText(device), "......X...|..........");
    EXPECT_EQ(device.Score, 2);
    EXPECT_EQ(sound.played.back(), (PlayedSample{start + 13 * 500, Sample::Got}));
    toTick(19);
    EXPECT_EQ(boardText(device), ".........o|..........");
    toTick(21);  // leaves; still counted, so nothing enters row 1 in this move
    EXPECT_EQ(boardText(device), "..........|..........");
    EXPECT_EQ(itemsLit(lcd), "..........|..........");
    toTick(22);
    EXPECT_EQ(boardText(device), "..........|.........o");
    EXPECT_EQ(device.Score, 2);
}

// The entry rules: one chance in four, never next to an item or three cells from it, not at or
// above CrowdLimit (as a catch in step 3 left it, not 5.8), always into an empty board.
TEST(GameTick, EntryRules) {
    struct Item {
        int row;
        int col;
        int value;
    };
    struct Case {
        const char* what;
        int phase;
        int score;
        int heroPost;
        std::vector<Item> items;
        int draw;
        bool enters;
    };
    const std::vector<Case> cases = {
        {"draw 0 enters", 1, 40, 1, {{1, 2, 1}}, 0, true},
        {"draw 1 does not", 1, 40, 1, {{1, 2, 1}}, 1, false},
        {"draw 3 does not", 1, 40, 1, {{1, 2, 1}}, 3, false},
        {"next to an item", 1, 40, 1, {{1, 1, 1}}, 0, false},
        {"three apart", 1, 40, 2, {{1, 3, 1}}, 0, false},
        {"three apart, caught at arrival", 1, 40, 1, {{1, 3, 1}}, 0, false},
        {"caught item turns back to 1 first", 1, 40, 1, {{1, 4, 2}}, 0, true},
        {"row 2: draw 0 enters", 2, 40, 1, {{2, 9, 1}}, 0, true},
        {"row 2: next to an item", 2, 40, 1, {{2, 10, 1}}, 0, false},
        {"row 2: three apart", 2, 40, 1, {{2, 8, 1}}, 0, false},
        {"row 2: draw 2 does not", 2, 40, 1, {{2, 9, 1}}, 2, false},
        {"empty board, any draw", 1, 40, 1, {}, 3, true},
        {"empty board, row 2", 2, 0, 1, {}, 1, true},
        {"crowd: 2 items below limit 3", 1, 4, 1, {{1, 6, 1}, {2, 2, 1}}, 0, true},
        {"crowd: 3 items at limit 3", 1, 4, 1, {{1, 6, 1}, {2, 1, 1}, {2, 3, 1}}, 0, false},
        {"crowd: a leaving item counts", 1, 0, 1, {{1, 10, 1}}, 0, false},
        {"crowd: limit raised by step-3 catch", 1, 3, 1, {{1, 4, 1}, {2, 2, 1}}, 0, true},
        {"crowd: a 5.8 catch comes after entry", 2, 3, 3, {{2, 5, 1}, {1, 8, 1}}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceRig rig;
        rig.startGame(8);
        if (c.heroPost != 1) {
            rig.moveHero(c.heroPost);
        }
        rig.device.Score = c.score;
        rig.device.Gam_Set_Level();
        rig.device.Phase = c.phase;
        for (const auto& item : c.items) {
            place(rig, item.row, item.col, item.value);
        }
        rig.random.script = {c.draw};
        rig.device.Timer_GameTimer();
        ASSERT_EQ(rig.device.MissedPost, 0);
        const int entry = c.phase == 1 ? rig.device.Board(1, 1) : rig.device.Board(2, 10);
        EXPECT_EQ(entry, c.enters ? 1 : 0) << boardText(rig.device);
        EXPECT_EQ(rig.random.draws, 1);
    }
}

// Moving from post 1 to each other post: the down pose at once with every obstacle lit, 70 ms
// with no moves, then the resting pose that hides the obstacle at the hero's post.
TEST(HeroMoves, PoseAndSeventyMillisecondLock) {
    struct Case {
        int post;
        Names body;
        Names resting;
        int col;
        int row;
    };
    const Names obstacles = {"im_obstacle_14", "im_obstacle_17", "im_obstacle_24",
                             "im_obstacle_27"};
    const auto without = [](Names n, const std::string& gone) {
        n.erase(gone);
        return n;
    };
    const auto plus = [](Names a, const Names& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const std::vector<Case> cases = {
        {2, {"im_hero_17", "im_hero_17_down"}, {"im_hero_17", "im_hero_17_up"}, 7, 1},
        {3, {"im_hero_24", "im_hero_24_down"}, {"im_hero_24", "im_hero_24_up"}, 4, 2},
        {4, {"im_hero_27", "im_hero_27_down"}, {"im_hero_27", "im_hero_27_up"}, 7, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("post " + std::to_string(c.post));
        DeviceRig rig;
        rig.startGame(8);
        const Names label = {"im_panel_game_a"};
        rig.pressPost(c.post);
        EXPECT_EQ(rig.device.HeroCol, c.col);
        EXPECT_EQ(rig.device.HeroRow, c.row);
        EXPECT_EQ(rig.lit(), plus(plus(c.body, obstacles), label));
        EXPECT_FALSE(rig.device.InputAccepted);
        EXPECT_EQ(rig.running(),
                  (std::map<std::string, int>{{"Timer_Fork", 70}, {"Timer_Game", 500}}));
        rig.clock.advance(69);
        const int other = c.post == 4 ? 3 : 4;
        rig.pressPost(other);
        rig.pressPost(1);
        EXPECT_EQ(rig.device.HeroCol, c.col);
        EXPECT_EQ(rig.device.HeroRow, c.row);
        EXPECT_EQ(rig.lit(), plus(plus(c.body, obstacles), label));
        rig.clock.advance(1);
        const std::string hereObstacle =
            "im_obstacle_" + std::to_string(c.row) + std::to_string(c.col);
        EXPECT_EQ(rig.lit(), plus(plus(c.resting, without(obstacles, hereObstacle)), label));
        EXPECT_TRUE(rig.device.InputAccepted);
        EXPECT_FALSE(rig.device.Timer_Fork.enabled());
        // The press that came during the lock was not remembered.
        rig.clock.advance(100);
        EXPECT_EQ(rig.device.HeroCol, c.col);
        // The button of the post the hero stands at changes nothing.
        const auto litBefore = rig.lit();
        rig.pressPost(c.post);
        EXPECT_EQ(rig.lit(), litBefore);
        EXPECT_FALSE(rig.device.Timer_Fork.enabled());
        EXPECT_TRUE(rig.device.InputAccepted);
        // Back to post 1.
        rig.pressPost(1);
        EXPECT_EQ(rig.device.HeroCol, 4);
        EXPECT_EQ(rig.device.HeroRow, 1);
        EXPECT_TRUE(rig.lcd.visible(El::im_hero_14_down));
    }
}

// Outside play, within the lock, and during a miss the hero buttons only show their pictures.
TEST(HeroMoves, IgnoredOutsidePlay) {
    const std::vector<std::pair<const char*, std::function<void(DeviceRig&)>>> cases = {
        {"power-up", [](DeviceRig& r) { r.device.Gam_Set_Mode(); }},
        {"clock", [](DeviceRig& r) { r.powerUp(); }},
        {"game chosen",
         [](DeviceRig& r) {
             r.powerUp();
             r.pressA();
         }},
        {"miss sequence",
         [](DeviceRig& r) {
             r.startGame(8);
             place(r, 1, 7, 1);
             r.clock.advance(500);
             ASSERT_EQ(r.device.MissedPost, 2);
         }},
        {"game over",
         [](DeviceRig& r) {
             r.startGame(9);
             r.playToGameOver();
         }},
        {"clock after a game",
         [](DeviceRig& r) {
             r.startGame(9);
             r.playToGameOver();
             r.pressTime();
         }},
    };
    const std::vector<std::pair<int, El>> buttons = {{1, El::btn_1_nw_down},
                                                     {2, El::btn_2_ne_down},
                                                     {3, El::btn_3_sw_down},
                                                     {4, El::btn_4_se_down}};
    for (const auto& [what, enter] : cases) {
        SCOPED_TRACE(what);
        DeviceRig rig;
        enter(rig);
        const auto litBefore = rig.lit();
        const auto runningBefore = rig.running();
        const int col = rig.device.HeroCol;
        const int row = rig.device.HeroRow;
        for (const auto& [post, picture] : buttons) {
            switch (post) {
                case 1:
                    rig.device.Inp_1_nw_down();
                    break;
                case 2:
                    rig.device.Inp_2_ne_down();
                    break;
                case 3:
                    rig.device.Inp_3_sw_down();
                    break;
                default:
                    rig.device.Inp_4_se_down();
                    break;
            }
            EXPECT_TRUE(rig.lcd.visible(picture)) << post;
        }
        EXPECT_EQ(rig.device.HeroCol, col);
        EXPECT_EQ(rig.device.HeroRow, row);
        EXPECT_EQ(rig.lit(), litBefore);
        EXPECT_EQ(rig.running(), runningBefore);
        rig.device.Inp_1_nw_up();
        rig.device.Inp_2_ne_up();
        rig.device.Inp_3_sw_up();
        rig.device.Inp_4_se_up();
        for (const auto& [post, picture] : buttons) {
            EXPECT_FALSE(rig.lcd.visible(picture)) << post;
        }
    }
}

// The miss check takes the first post, in the order 1 to 4, that holds an uncaught item without
// the hero; a caught item is never a miss.
TEST(GameTick, MissCheckTakesTheFirstPostInOrder) {
    struct Case {
        int heroPost;
        std::vector<std::pair<int, int>> postValues;  // post, cell value
        int missed;
    };
    const std::vector<Case> cases = {
        {1, {{2, 1}, {4, 1}}, 2}, {1, {{3, 1}, {4, 1}}, 3}, {4, {{4, 1}, {3, 1}}, 3},
        {2, {{1, 1}, {2, 1}}, 1}, {1, {{1, 1}, {4, 2}}, 0}, {3, {{2, 2}, {3, 1}}, 0},
        {1, {{2, 2}, {4, 1}}, 4},
    };
    for (const auto& c : cases) {
        DeviceRig rig;
        rig.startGame(8);
        if (c.heroPost != 1) {
            rig.moveHero(c.heroPost);
        }
        for (const auto& [post, value] : c.postValues) {
            place(rig, kPosts[post - 1].row, kPosts[post - 1].col, value);
        }
        rig.device.Timer_GameTimer();
        EXPECT_EQ(rig.device.MissedPost, c.missed) << boardText(rig.device);
    }
}

// The level rule: the score modulo 200 picks CrowdLimit and the tick interval.
TEST(GameLevel, TableOfScores) {
    struct Case {
        int score;
        int limitA;
        int intervalA;
        int limitB;
        int intervalB;
    };
    const std::vector<Case> cases = {
        {0, 1, 500, 1, 440},   {3, 1, 500, 1, 440},   {4, 3, 500, 4, 440},
        {29, 3, 500, 4, 440},  {30, 4, 500, 5, 440},  {39, 4, 500, 5, 440},
        {40, 5, 500, 6, 440},  {99, 5, 500, 6, 440},  {100, 5, 440, 6, 380},
        {199, 5, 440, 6, 380}, {200, 1, 500, 1, 440}, {204, 3, 500, 4, 440},
        {230, 4, 500, 5, 440}, {240, 5, 500, 6, 440}, {300, 5, 440, 6, 380},
        {399, 5, 440, 6, 380}, {400, 1, 500, 1, 440}, {10100, 5, 440, 6, 380},
    };
    for (const int mode : {8, 9}) {
        DeviceRig rig;
        rig.startGame(mode);
        for (const auto& c : cases) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", score " + std::to_string(c.score));
            rig.device.Score = c.score;
            rig.device.Gam_Set_Level();
            EXPECT_EQ(rig.device.CrowdLimit, mode == 8 ? c.limitA : c.limitB);
            EXPECT_EQ(rig.device.Timer_Game.interval(), mode == 8 ? c.intervalA : c.intervalB);
        }
    }
}

TEST(GameLevel, OutsidePlayChangesNothing) {
    for (const int mode : {0, 1, 6, 7, 10}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        DeviceRig rig;
        rig.device.CrowdLimit = 9;
        rig.device.Timer_Game.setInterval(123);
        rig.device.DeviceMode = mode;
        rig.device.Score = 150;
        rig.device.Gam_Set_Level();
        EXPECT_EQ(rig.device.CrowdLimit, 9);
        EXPECT_EQ(rig.device.Timer_Game.interval(), 123);
    }
}

// A catch that changes the level restarts the tick count at the tick of the catch; the display
// shows the score as it is (200, not 0) while the level falls back.
TEST(GameLevel, NewIntervalCountsFromTheTickOfTheCatch) {
    struct Case {
        int mode;
        int scoreBefore;
        int newInterval;
        int newLimit;
        std::string panel;
    };
    const std::vector<Case> cases = {
        {8, 99, 440, 5, " 100"}, {8, 199, 500, 1, " 200"}, {8, 299, 440, 5, " 300"},
        {9, 99, 380, 6, " 100"}, {9, 199, 440, 1, " 200"}, {8, 3, 500, 3, "   4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        DeviceRig rig;
        rig.random.script.assign(10, 1);
        rig.startGame(c.mode);
        rig.device.Score = c.scoreBefore;
        rig.device.Gam_Set_Level();
        const int oldInterval = rig.device.Timer_Game.interval();
        place(rig, 1, 4, 1);  // at the hero's post: caught in step 3
        rig.device.Phase = 2;
        ASSERT_TRUE(rig.clock.fireNext());
        const std::int64_t catchAt = rig.clock.now();
        EXPECT_EQ(catchAt, 1750 + oldInterval);
        EXPECT_EQ(rig.device.Score, c.scoreBefore + 1);
        EXPECT_EQ(panelText(rig.lcd), c.panel);
        EXPECT_EQ(rig.device.CrowdLimit, c.newLimit);
        EXPECT_EQ(rig.samples(), std::vector<Sample>{Sample::Got});
        ASSERT_TRUE(rig.clock.fireNext());
        EXPECT_EQ(rig.clock.now(), catchAt + c.newInterval);
        ASSERT_TRUE(rig.clock.fireNext());
        EXPECT_EQ(rig.clock.now(), catchAt + 2 * c.newInterval);
    }
}

}  // namespace
}  // namespace mr::test
