// The modes and the three front buttons: what each mode shows and runs, every transition, and
// the wait between choosing a game and its start.
#include "device_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace mr::test {
namespace {

using Names = std::set<std::string>;
using Timers = std::map<std::string, int>;

// Takes every LCD figure name and removes the ten number figures, im_panel_number_0 to
// im_panel_number_9. The power-up row expects exactly this set to be lit; its digits are checked
// apart from it, as the panel text "8888".
Names allFiguresButNumbers() {
    Names all = names(lcdFigures());
    for (int d = 0; d <= 9; ++d) {
        all.erase("im_panel_number_" + std::to_string(d));
    }
    return all;
}

// The picture shared by modes 6 to 9: the hero's body and raised fork at one post, and the
// obstacle at each of the three posts where he is not standing. Each of those rows adds its own
// game figure through with().
const Names kHeroAtPost1 = {"im_hero_14", "im_hero_14_up", "im_obstacle_17", "im_obstacle_24",
                            "im_obstacle_27"};

// Takes base by value, so joining names to kHeroAtPost1 leaves the shared constant as it was for
// the next row.
Names with(Names base, const Names& more) {
    base.insert(more.begin(), more.end());
    return base;
}

// One row of the table. enter brings a fresh rig to the state; the other fields are then compared
// exactly. running maps each enabled timer to its interval in milliseconds, so an empty map
// demands that no timer runs, and a figure missing from lit must be dark.
struct ModeCase {
    const char* what;
    std::function<void(DeviceRig&)> enter;
    std::int32_t mode;
    Names lit;
    std::string panel;
    Timers running;
};

// Entering each mode the way the device does, and its picture right then and after the first
// firing of its watch timer (13:07 on 25 December; high scores 42 and 1234).
TEST(ModeTable, EachModeShowsItsPictureAndRunsItsTimer) {
    const std::vector<ModeCase> cases = {
        {"power-up",
         [](DeviceRig& r) { r.device.Gam_Set_Mode(); },
         0,
         allFiguresButNumbers(),
         "8888",
         {}},
        {"clock, at entry",
         [](DeviceRig& r) { r.powerUp(); },
         1,
         {"im_panel_time_1"},
         "    ",
         {{"Timer_Clock", 1}}},
        {"clock, first firing",
         [](DeviceRig& r) {
             r.powerUp();
             // One millisecond is enough for the first firing, because the mode starts its timer
             // at 1 ms. The firing paints the time, 13:07 as " 107" with the pm figure, and
             // stretches the interval to 500.
             r.clock.advance(1);
         },
         1,
         {"im_panel_time_1", "im_panel_time_pm", "im_panel_time_colon"},
         " 107",
         {{"Timer_Clock", 500}}},
        {"time 2",
         [](DeviceRig& r) {
             r.powerUp();
             // The clock has painted before the press, and nothing is advanced after it. So the
             // row also shows that going from mode 1 to mode 2 keeps the painted time and the
             // timer already running at 500 ms.
             r.clock.advance(1);
             r.pressTime();
         },
         2,
         {"im_panel_time_2", "im_panel_time_pm", "im_panel_time_colon"},
         " 107",
         {{"Timer_Clock", 500}}},
        {"alarm, at entry",
         [](DeviceRig& r) {
             // Two Time presses lead from mode 1 over 2 to 3. The alarm's digits and its am figure
             // are there at entry; the colon comes with the first firing, as the next row shows.
             r.powerUp();
             r.pressTime();
             r.pressTime();
         },
         3,
         {"im_panel_alarm", "im_panel_time_am"},
         "1200",
         {{"Timer_Alarm", 1}}},
        {"alarm, first firing",
         [](DeviceRig& r) {
             r.powerUp();
             r.pressTime();
             r.pressTime();
             r.clock.advance(1);
         },
         3,
         {"im_panel_alarm", "im_panel_time_am", "im_panel_time_colon"},
         "1200",
         {{"Timer_Alarm", 500}}},
        {"chrono",
         [](DeviceRig& r) {
             r.powerUp();
             for (int i = 0; i < 3; ++i) {
                 r.pressTime();
             }
         },
         4,
         {"im_panel_chrono", "im_panel_time_colon"},
         "0000",
         {}},
        {"date, first firing",
         [](DeviceRig& r) {
             r.powerUp();
             for (int i = 0; i < 4; ++i) {
                 r.pressTime();
             }
             // Fires Timer_Date once, which puts month and day on the panel: 25 December reads
             // "1225".
             r.clock.advance(1);
         },
         5,
         {"im_panel_date", "im_panel_time_colon"},
         "1225",
         {{"Timer_Date", 500}}},
        {"game A chosen",
         [](DeviceRig& r) {
             r.powerUp();
             // The button is pressed and released at once, so the 1750 ms wait has only begun. The
             // panel holds the high score of the chosen game, 42 set to the right as "  42".
             r.pressA();
         },
         6,
         with(kHeroAtPost1, {"im_panel_game_a"}),
         "  42",
         {{"Timer_Game_Start", 1750}}},
        {"game B chosen",
         [](DeviceRig& r) {
             r.powerUp();
             r.pressB();
         },
         7,
         with(kHeroAtPost1, {"im_panel_game_b"}),
         "1234",
         {{"Timer_Game_Start", 1750}}},
        {"game A in play",
         [](DeviceRig& r) { r.startGame(8); },
         8,
         with(kHeroAtPost1, {"im_panel_game_a"}),
         "   0",
         {{"Timer_Game", 500}}},
        {"game B in play",
         [](DeviceRig& r) { r.startGame(9); },
         9,
         with(kHeroAtPost1, {"im_panel_game_b"}),
         "   0",
         {{"Timer_Game", 440}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceRig rig;
        // The time and the high scores must be in place before enter runs, since the clock, date
        // and game-choice rows show them on the panel.
        rig.localTime.time = {2024, 12, 25, 13, 7, 41};
        rig.device.HiScoreA = 42;
        rig.device.HiScoreB = 1234;
        c.enter(rig);
        EXPECT_EQ(rig.device.DeviceMode, c.mode);
        EXPECT_EQ(rig.lit(), c.lit);
        EXPECT_EQ(panelText(rig.lcd), c.panel);
        EXPECT_EQ(rig.running(), c.running);
        // The digit slots must be visible in each row, even where the panel reads four blanks. A
        // blank is something a slot shows, not a hidden slot.
        for (int slot = 1; slot <= 4; ++slot) {
            EXPECT_TRUE(rig.lcd.visible(DigitSlots(slot))) << "slot " << slot;
        }
    }
}

// Spoils the values a game leaves behind, chooses game A again and checks that each is back at its
// starting value. Phase is set to 2 because its starting value is 1, so a missing reset would be
// seen.
TEST_F(DeviceFixture, StartOfPlayResetsTheGame) {
    startGame(8);
    device.Score = 17;
    device.MissCount = 3;
    device.Board(1, 5) = 1;
    device.Board(2, 4) = 2;
    device.Phase = 2;
    // A second start of play from mode 6, as after a game over and a new choice.
    device.DeviceMode = 10;
    // The press counts because the mode was just set to 10; in mode 8 it would be ignored.
    // Entering mode 6 also stops the first game's Timer_Game, so no tick changes the board during
    // the wait.
    pressA();
    clock.advance(1750);
    ASSERT_EQ(device.DeviceMode, 8);
    EXPECT_EQ(device.Score, 0);
    EXPECT_EQ(device.MissCount, 0);
    EXPECT_EQ(device.Phase, 1);
    // A score of 0 gives a crowd limit of 1 and a tick interval of 500 ms in game A.
    EXPECT_EQ(device.CrowdLimit, 1);
    EXPECT_TRUE(device.InputAccepted);
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 10; ++c) {
            EXPECT_EQ(device.Board(r, c), 0) << r << "," << c;
        }
    }
    // The first tick comes one level interval after the start.
    EXPECT_EQ(clock.untilNext(), 500);
}

enum class Button { A, B, Time };

// Every mode and every front button: where a press and release leads.
TEST(ModeTable, FrontButtonTransitions) {
    // One press and where it leads. Where to equals from, the press must be ignored, and the loop
    // then makes its stricter checks.
    struct Case {
        std::int32_t from;
        Button button;
        std::int32_t to;
    };
    // The 33 rows pair each of the modes 0 to 10 with each of the three buttons. Time walks 1, 2,
    // 3, 4, 5 and back to 1; A and B choose a game from modes 1 to 5 and from 10; modes 6 to 9
    // ignore all three buttons.
    const std::vector<Case> cases = {
        {0, Button::A, 1},     {0, Button::B, 1},    {0, Button::Time, 1}, {1, Button::Time, 2},
        {2, Button::Time, 3},  {3, Button::Time, 4}, {4, Button::Time, 5}, {5, Button::Time, 1},
        {1, Button::A, 6},     {2, Button::A, 6},    {3, Button::A, 6},    {4, Button::A, 6},
        {5, Button::A, 6},     {1, Button::B, 7},    {2, Button::B, 7},    {3, Button::B, 7},
        {4, Button::B, 7},     {5, Button::B, 7},    {10, Button::A, 6},   {10, Button::B, 7},
        {10, Button::Time, 1}, {6, Button::A, 6},    {6, Button::B, 6},    {6, Button::Time, 6},
        {7, Button::A, 7},     {7, Button::B, 7},    {7, Button::Time, 7}, {8, Button::A, 8},
        {8, Button::B, 8},     {8, Button::Time, 8}, {9, Button::A, 9},    {9, Button::B, 9},
        {9, Button::Time, 9},
    };
    // Holds the press and the release as separate member pointers, so that the loop can look at
    // the device while the button is still down.
    struct Front {
        El picture;
        const char* name;
        void (Device::*down)();
        void (Device::*up)();
    };
    const std::map<Button, Front> pressed = {
        {Button::A, {El::btn_game_a_down, "A", &Device::Inp_game_a_down, &Device::Inp_game_a_up}},
        {Button::B, {El::btn_game_b_down, "B", &Device::Inp_game_b_down, &Device::Inp_game_b_up}},
        {Button::Time, {El::btn_time_down, "Time", &Device::Inp_time_down, &Device::Inp_time_up}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " + " + pressed.at(c.button).name);
        DeviceRig rig;
        // Each starting mode is reached by the device's own steps, not by writing DeviceMode, so
        // its timers and figures are the true ones when the press comes.
        if (c.from == 0) {
            rig.device.Gam_Set_Mode();
        } else if (c.from <= 5) {
            rig.powerUp();
            // Relies on Time stepping through modes 1 to 5 in turn; the loop has no other end.
            while (rig.device.DeviceMode != c.from) {
                rig.pressTime();
            }
        } else if (c.from == 6) {
            rig.powerUp();
            rig.pressA();
        } else if (c.from == 7) {
            rig.powerUp();
            rig.pressB();
        } else if (c.from <= 9) {
            rig.startGame(c.from);
        } else {
            rig.startGame(8);
            rig.playToGameOver();
        }
        ASSERT_EQ(rig.device.DeviceMode, c.from);
        // Taken before the press. lit() leaves out the pictures of the buttons, which is why it
        // can still be compared while the pressed picture is visible.
        const auto litBefore = rig.lit();
        const auto runningBefore = rig.running();
        // Reaching modes 6 to 10 has already played samples, so the list is emptied to hold just
        // what this press adds.
        rig.sound.played.clear();

        const Front& front = pressed.at(c.button);
        const El picture = front.picture;
        (rig.device.*front.down)();
        EXPECT_TRUE(rig.lcd.visible(picture));
        EXPECT_EQ(rig.device.DeviceMode, c.to);
        if (c.to == c.from) {
            // Ignored: nothing but the pressed picture.
            EXPECT_EQ(rig.lit(), litBefore);
            EXPECT_EQ(rig.running(), runningBefore);
            EXPECT_TRUE(rig.sound.played.empty());
        }
        // Choosing a game plays Start once and leaves the wait as the only running timer. A clock,
        // date or game-over timer still running from the mode before would fail the exact
        // comparison.
        if (c.to != c.from && (c.to == 6 || c.to == 7)) {
            EXPECT_EQ(rig.samples(), std::vector<Sample>{Sample::Start});
            EXPECT_EQ(rig.running(), (Timers{{"Timer_Game_Start", 1750}}));
        }
        if (c.to == 1 && c.from != 0) {
            EXPECT_EQ(rig.running(), (Timers{{"Timer_Clock", 1}}));
        }
        (rig.device.*front.up)();
        EXPECT_FALSE(rig.lcd.visible(picture));
        // The release must not change the mode again. No time has passed since the press, so even
        // a newly chosen game is still waiting in mode 6 or 7.
        EXPECT_EQ(rig.device.DeviceMode, c.to);
    }
}

// A key held down repeats its press without a release: only the first press counts.
TEST(ModeTable, AutoRepeatActsOnce) {
    struct Case {
        std::int32_t from;
        Button button;
        std::int32_t to;
    };
    // Rows where a second press would lead somewhere else if it counted. Six counted Time presses
    // from mode 0 would visit 1, 2, 3, 4, 5 and 1, and a second counted A would go from mode 1 on
    // to 6.
    const std::vector<Case> cases = {
        {0, Button::A, 1},    {0, Button::B, 1}, {0, Button::Time, 1}, {1, Button::Time, 2},
        {4, Button::Time, 5}, {1, Button::A, 6}, {3, Button::B, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " to " + std::to_string(c.to));
        DeviceRig rig;
        rig.device.Gam_Set_Mode();
        while (rig.device.DeviceMode != c.from) {
            rig.pressTime();
        }
        rig.sound.played.clear();
        for (int i = 0; i < 6; ++i) {
            switch (c.button) {
                case Button::A:
                    rig.device.Inp_game_a_down();
                    break;
                case Button::B:
                    rig.device.Inp_game_b_down();
                    break;
                case Button::Time:
                    rig.device.Inp_time_down();
                    break;
            }
            // Six repeats 30 ms apart take 180 ms, far less than the 1750 ms wait, so a chosen
            // game stays in mode 6 or 7 throughout.
            rig.clock.advance(30);
            EXPECT_EQ(rig.device.DeviceMode, c.to) << "repeat " << i;
        }
        // A chosen game sounds Start once for six presses; the moves between the clock modes are
        // silent.
        EXPECT_EQ(rig.sound.played.size(), c.to >= 6 ? 1u : 0u);
    }
}

// The game-over sequence's pending return to the clock is cancelled by a press in mode 10.
TEST_F(DeviceFixture, PressInGameOverCancelsThePendingReturn) {
    startGame(8);
    playToGameOver();
    pressTime();
    ASSERT_EQ(device.DeviceMode, 1);
    // The pending return would itself end in mode 1, so the mode alone cannot show that it was
    // cancelled. These two checks do: both timers of the game-over sequence must be off right
    // after the press.
    EXPECT_FALSE(device.Timer_Game_Over.enabled());
    EXPECT_FALSE(device.Timer_Miss.enabled());
    // Twice the 30000 ms that the final picture is held, so a return that was still pending would
    // have fired by now.
    clock.advance(60000);
    EXPECT_EQ(device.DeviceMode, 1);
    EXPECT_EQ(running(), (Timers{{"Timer_Clock", 500}}));
}

// One device is carried through eight modes (0, 1, 4, 6, 7, 8, 9 and 10), and in each one all
// seven buttons are released without having been pressed.
TEST_F(DeviceFixture, ReleaseWithNoPressOnlyHidesThePicture) {
    const std::vector<std::function<void()>> enter = {
        [this] { device.Gam_Set_Mode(); },
        [this] { powerUp(); },
        [this] {
            powerUp();
            pressTime();
            pressTime();
            pressTime();
        },
        [this] {
            powerUp();
            pressA();
        },
        [this] {
            powerUp();
            pressB();
        },
        [this] { startGame(8); },
        [this] { startGame(9); },
        [this] {
            startGame(9);
            playToGameOver();
        },
    };
    const std::vector<std::pair<std::function<void()>, El>> releases = {
        {[this] { device.Inp_game_a_up(); }, El::btn_game_a_down},
        {[this] { device.Inp_game_b_up(); }, El::btn_game_b_down},
        {[this] { device.Inp_time_up(); }, El::btn_time_down},
        {[this] { device.Inp_1_nw_up(); }, El::btn_1_nw_down},
        {[this] { device.Inp_2_ne_up(); }, El::btn_2_ne_down},
        {[this] { device.Inp_3_sw_up(); }, El::btn_3_sw_down},
        {[this] { device.Inp_4_se_up(); }, El::btn_4_se_down},
    };
    for (std::size_t i = 0; i < enter.size(); ++i) {
        enter[i]();
        // Lets the timers that start at 1 ms fire before the snapshots are taken, so their first
        // painting is not mistaken for an effect of a release.
        clock.advance(3);
        const auto mode = device.DeviceMode;
        SCOPED_TRACE("mode " + std::to_string(mode));
        const auto litBefore = lit();
        const auto runningBefore = running();
        // running() tells just the interval, so a wait begun afresh would look the same there. The
        // count of restarts gives it away.
        const auto restartsBefore = device.Timer_Game_Start.restarts();
        const auto played = sound.played.size();
        for (const auto& [release, picture] : releases) {
            lcd.setVisible(picture, true);  // shows that the release does hide it
            release();
            EXPECT_FALSE(lcd.visible(picture)) << elementName(picture);
        }
        EXPECT_EQ(device.DeviceMode, mode);
        EXPECT_EQ(lit(), litBefore);
        EXPECT_EQ(running(), runningBefore);
        EXPECT_EQ(device.Timer_Game_Start.restarts(), restartsBefore);
        EXPECT_EQ(sound.played.size(), played);
    }
}

// Game A pressed at 0 (with auto-repeats while held) and released at a given time: the game
// begins at 1750 ms or at the release, whichever is later, and the high score shows till then.
TEST(GameStartWait, BeginsAtTheLaterOfTheWaitAndTheRelease) {
    struct Case {
        int mode;
        int releaseAt;
        int repeats;  // auto-repeat presses, 100 ms apart, while held
        std::int64_t beginsAt;
    };
    // The rows at 1749, 1750 and 1751 ms stand on both sides of the end of the wait: the first two
    // begin at 1750, the third at its release.
    const std::vector<Case> cases = {
        {8, 0, 0, 1750},    {8, 300, 2, 1750},   {8, 1749, 10, 1750}, {8, 1750, 0, 1750},
        {8, 1751, 0, 1751}, {8, 5000, 40, 5000}, {9, 200, 1, 1750},   {9, 5000, 40, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", release at " +
                     std::to_string(c.releaseAt));
        DeviceRig rig;
        rig.device.HiScoreA = 77;
        rig.device.HiScoreB = 88;
        rig.powerUp();
        rig.sound.played.clear();
        const auto down = [&] {
            c.mode == 8 ? rig.device.Inp_game_a_down() : rig.device.Inp_game_b_down();
        };
        const auto up = [&] {
            c.mode == 8 ? rig.device.Inp_game_a_up() : rig.device.Inp_game_b_up();
        };
        // The mode while waiting is two below the mode in play: 6 leads to 8 and 7 to 9.
        const int chosen = c.mode - 2;
        const std::string hiScore = c.mode == 8 ? "  77" : "  88";
        down();
        int repeatsDone = 0;
        std::int64_t begun = -1;
        // Keeps the first moment at which play is seen to have begun. Until then it requires the
        // waiting mode and the high score on the panel, so it has to run after each step that
        // could begin the game.
        const auto note = [&] {
            if (begun < 0 && rig.device.DeviceMode == c.mode) {
                begun = rig.clock.now();
            }
            if (begun < 0) {
                EXPECT_EQ(rig.device.DeviceMode, chosen) << "at " << rig.clock.now();
                EXPECT_EQ(panelText(rig.lcd), hiScore) << "at " << rig.clock.now();
            }
        };
        // One millisecond at a time; clock.now() is t at the top of the loop.
        for (std::int64_t t = 0; t <= 6000 && begun < 0; ++t) {
            // At t = 1750 the wait has already fired during the step from 1749, with the button
            // still down, so the release itself begins the game. A release at 1749 comes first,
            // and the firing at 1750 begins it.
            if (t == c.releaseAt) {
                up();
                note();
            } else if (t > 0 && t % 100 == 0 && t < c.releaseAt && repeatsDone < c.repeats) {
                // Repeats fall on multiples of 100 ms before the release: with a release at 300
                // they come at 100 and 200.
                down();
                ++repeatsDone;
            }
            if (begun >= 0) {
                break;
            }
            rig.clock.advance(1);
            note();
        }
        EXPECT_EQ(begun, c.beginsAt);
        EXPECT_EQ(repeatsDone, c.repeats);
        // One Start sample however many repeats; the first tick one level interval later.
        EXPECT_EQ(rig.samples(), std::vector<Sample>{Sample::Start});
        EXPECT_EQ(rig.device.DeviceMode, c.mode);
        // Adds the time already gone since the start to the time still left, which gives the full
        // distance from the start to the first tick: 500 ms in game A, 440 in game B.
        EXPECT_EQ(rig.clock.untilNext() + rig.clock.now() - begun, c.mode == 8 ? 500 : 440);
    }
}

// In mode 6 the other buttons only show their pictures: game B is not chosen, A still begins.
TEST_F(DeviceFixture, OtherButtonsDuringTheWaitChangeNothing) {
    powerUp();
    device.HiScoreA = 5;
    pressA();
    clock.advance(500);
    pressB();
    pressTime();
    // B is now held down without a release. Only the chosen button can delay the start, so game A
    // still begins on time.
    device.Inp_game_b_down();
    EXPECT_TRUE(lcd.visible(El::btn_game_b_down));
    EXPECT_EQ(device.DeviceMode, 6);
    EXPECT_TRUE(lcd.visible(El::im_panel_game_a));
    EXPECT_FALSE(lcd.visible(El::im_panel_game_b));
    // 500 and 1250 make up the 1750 ms, so the presses in between have not restarted the wait.
    clock.advance(1250);
    EXPECT_EQ(device.DeviceMode, 8);
    device.Inp_game_b_up();
    EXPECT_EQ(device.DeviceMode, 8);
    EXPECT_EQ(samples(), std::vector<Sample>{Sample::Start});
}

// Gam_Stop_All_Timers disables every timer, whatever runs.
TEST_F(DeviceFixture, StopAllTimersStopsEveryTimer) {
    // Every timer is enabled by hand, including ones that do not run together in play, so a timer
    // left out of the stop would show in running().
    for (Timer* t : timers()) {
        t->setInterval(10);
        t->setEnabled(true);
    }
    device.Gam_Stop_All_Timers();
    EXPECT_TRUE(running().empty());
    EXPECT_EQ(clock.untilNext(), -1);
}

// Modes outside 0..9 do nothing at all.
TEST_F(DeviceFixture, ModeTenAndUnknownModesChangeNothing) {
    startGame(8);
    // Two ticks, at 500 and 1000 ms, put the game in mid-play, so there is a board picture and a
    // running timer to disturb.
    clock.advance(1200);
    for (std::int32_t mode : {10, 11, -1, 99}) {
        const auto litBefore = lit();
        const auto runningBefore = running();
        const auto panel = panelText(lcd);
        device.DeviceMode = mode;
        device.Gam_Set_Mode();
        EXPECT_EQ(lit(), litBefore) << mode;
        EXPECT_EQ(running(), runningBefore) << mode;
        EXPECT_EQ(panelText(lcd), panel) << mode;
    }
}

}  // namespace
}  // namespace mr::test
