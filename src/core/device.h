#pragma once
// The handheld itself: its modes, front buttons, watch displays, game, misses and high scores.
// It owns the eight timers and reaches the world only through the LCD model and the seams it is
// given. Its state keeps the handheld's own names, and its operations take no arguments: a
// caller stores a new mode in DeviceMode and then calls Gam_Set_Mode.

#include "core/lcd/lcd_model.h"
#include "core/seams.h"
#include "core/timer.h"

#include <array>
#include <cstdint>

namespace mr {

// Two rows of ten cells: 0 empty, 1 an item, 2 an item caught at this post.
class GameBoard {
  public:
    std::int32_t& operator()(int row, int col) { return m_cells[(row - 1) * 10 + (col - 1)]; }
    std::int32_t operator()(int row, int col) const { return m_cells[(row - 1) * 10 + (col - 1)]; }
    void clear() { m_cells.fill(0); }

  private:
    std::array<std::int32_t, 20> m_cells{};
};

struct DeviceSeams {
    TimerDriver& timers;
    LcdModel& lcd;
    SoundPlayer& sound;
    SettingsStore& settings;
    LocalClock& clock;
    RandomSource& random;
};

class Device final {
  public:
    explicit Device(const DeviceSeams& seams);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Modes
    void Gam_Set_Mode();
    void Gam_Stop_All_Timers();

    // Front buttons
    void Inp_game_a_down();
    void Inp_game_a_up();
    void Inp_game_b_down();
    void Inp_game_b_up();
    void Inp_time_down();
    void Inp_time_up();

    // Post buttons
    void Inp_1_nw_down();
    void Inp_1_nw_up();
    void Inp_2_ne_down();
    void Inp_2_ne_up();
    void Inp_3_sw_down();
    void Inp_3_sw_up();
    void Inp_4_se_down();
    void Inp_4_se_up();

    // Timer handlers
    void Timer_Game_StartTimer();
    void Timer_ClockTimer();
    void Timer_AlarmTimer();
    void Timer_DateTimer();
    void Timer_GameTimer();
    void Timer_ForkTimer();
    void Timer_MissTimer();
    void Timer_Game_OverTimer();

    void Gam_Set_Level();

    // Reads HiScore1 and HiScore2, each with the present value as default.
    void readHiScores();

    // State, in the handheld's names.
    std::int32_t DeviceMode = 0;
    bool HeldGameA = false;
    bool HeldGameB = false;
    bool HeldTime = false;

    GameBoard Board;
    std::int32_t Score = 0;
    std::int32_t HeroCol = 4;
    std::int32_t HeroRow = 1;
    bool InputAccepted = false;
    std::int32_t Phase = 1;
    std::int32_t CrowdLimit = 1;
    std::int32_t MissedPost = 0;
    std::int32_t MissStep = 0;
    std::int32_t MissCount = 0;
    std::int32_t HiScoreA = 0;
    std::int32_t HiScoreB = 0;

    // Timers, in the order in which Gam_Stop_All_Timers disables them.
    Timer Timer_Alarm;
    Timer Timer_Clock;
    Timer Timer_Date;
    Timer Timer_Fork;
    Timer Timer_Game;
    Timer Timer_Game_Over;
    Timer Timer_Game_Start;
    Timer Timer_Miss;

  private:
    void gameButtonDown(bool& held, El pressed, std::int32_t chosenMode);
    void gameButtonUp(bool& held, El pressed, std::int32_t chosenMode);
    void heroButtonDown(El pressed, int col, int row);
    void catchAtHero(bool& caught);
    void moveRow1(int itemCount, bool& caught);
    void moveRow2(int itemCount, bool& caught);
    void drawBoard(bool caughtLit);
    void showWatchDigit(int slot, int value, bool blankIfZero);
    void Snd_Play(Sample sample) { m_sound.play(sample); }

    LcdModel& m_lcd;
    SoundPlayer& m_sound;
    SettingsStore& m_settings;
    LocalClock& m_clock;
    RandomSource& m_random;
};

}  // namespace mr
