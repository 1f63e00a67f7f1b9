/*
 * Binds each timer to its handler and turns button presses into mode changes. A button stores the
 * new mode in DeviceMode and calls Gam_Set_Mode, which draws that mode's panel and starts the
 * timer it needs. The time button walks modes 1 to 5 in a ring; a game button picks 6 or 7, which
 * becomes 8 or 9 once the button is up and the start timer has run out. The held flags tie the
 * button code to Timer_Game_StartTimer, so neither can start a game alone.
 */
#include "core/device.h"

#include "core/lcd/vid.h"
#include "core/settings_names.h"

namespace mr {

// The LCD, sound, settings, clock and random source are kept as references and must outlive the
// device.
Device::Device(const DeviceSeams& seams)
    : Timer_Alarm(seams.timers, "Timer_Alarm"),
      Timer_Clock(seams.timers, "Timer_Clock"),
      Timer_Date(seams.timers, "Timer_Date"),
      Timer_Fork(seams.timers, "Timer_Fork"),
      Timer_Game(seams.timers, "Timer_Game"),
      Timer_Game_Over(seams.timers, "Timer_Game_Over"),
      Timer_Game_Start(seams.timers, "Timer_Game_Start"),
      Timer_Miss(seams.timers, "Timer_Miss"),
      m_lcd(seams.lcd),
      m_sound(seams.sound),
      m_settings(seams.settings),
      m_clock(seams.clock),
      m_random(seams.random) {
    // The handlers capture this, so the device must stay at one address while its timers can fire.
    Timer_Alarm.setHandler([this] { Timer_AlarmTimer(); });
    Timer_Clock.setHandler([this] { Timer_ClockTimer(); });
    Timer_Date.setHandler([this] { Timer_DateTimer(); });
    Timer_Fork.setHandler([this] { Timer_ForkTimer(); });
    Timer_Game.setHandler([this] { Timer_GameTimer(); });
    Timer_Game_Over.setHandler([this] { Timer_Game_OverTimer(); });
    Timer_Game_Start.setHandler([this] { Timer_Game_StartTimer(); });
    Timer_Miss.setHandler([this] { Timer_MissTimer(); });
}

// Only the two fields change here; the panel shows a new value when mode 6 or 7 is next entered.
void Device::readHiScores() {
    HiScoreA = m_settings.readInteger(setting::HiScore1, HiScoreA);
    HiScoreB = m_settings.readInteger(setting::HiScore2, HiScoreB);
}

// Board, score and mode stay untouched, which lets the miss sequence stop everything and later
// resume the same game.
void Device::Gam_Stop_All_Timers() {
    Timer_Alarm.setEnabled(false);
    Timer_Clock.setEnabled(false);
    Timer_Date.setEnabled(false);
    Timer_Fork.setEnabled(false);
    Timer_Game.setEnabled(false);
    Timer_Game_Over.setEnabled(false);
    Timer_Game_Start.setEnabled(false);
    Timer_Miss.setEnabled(false);
}

void Device::Gam_Set_Mode() {
    switch (DeviceMode) {
        // Both game buttons and the time button lead from mode 0 to mode 1.
        case 0:
            Vid_Show_All(m_lcd, true);
            break;
        case 1:
            Gam_Stop_All_Timers();
            Vid_Show_All(m_lcd, false);
            Vid_Show_Panel_Miss(m_lcd, 0);
            m_lcd.setVisible(El::im_panel_time_1, true);
            // The interval of 1 brings the first tick almost at once, so the digits appear without
            // a wait; the handler then sets 500 itself.
            Timer_Clock.setInterval(1);
            Timer_Clock.setEnabled(true);
            break;
        // Reached from mode 1 with Timer_Clock still running, so only the panel mark is swapped
        // and the time goes on being drawn.
        case 2:
            m_lcd.setVisible(El::im_panel_time_1, false);
            m_lcd.setVisible(El::im_panel_time_2, true);
            break;
        case 3:
            Gam_Stop_All_Timers();
            Vid_Show_All(m_lcd, false);
            m_lcd.setVisible(El::im_panel_alarm, true);
            // The alarm time is a fixed 12:00 am; Timer_AlarmTimer changes nothing but the colon.
            m_lcd.showDigit(1, 1);
            m_lcd.showDigit(2, 2);
            m_lcd.showDigit(3, 0);
            m_lcd.showDigit(4, 0);
            m_lcd.setVisible(El::im_panel_time_am, true);
            Timer_Alarm.setInterval(1);
            Timer_Alarm.setEnabled(true);
            break;
        case 4:
            Gam_Stop_All_Timers();
            Vid_Show_All(m_lcd, false);
            m_lcd.setVisible(El::im_panel_chrono, true);
            m_lcd.setVisible(El::im_panel_time_colon, true);
            // No timer is started in this mode, so the four zeros and the colon stand still.
            for (int slot = 1; slot <= 4; ++slot) {
                m_lcd.showDigit(slot, 0);
            }
            break;
        case 5:
            Gam_Stop_All_Timers();
            Vid_Show_All(m_lcd, false);
            m_lcd.setVisible(El::im_panel_date, true);
            Timer_Date.setInterval(1);
            Timer_Date.setEnabled(true);
            break;
        case 6:
        case 7:
            Gam_Stop_All_Timers();
            Vid_Show_All(m_lcd, false);
            if (DeviceMode == 6) {
                m_lcd.setVisible(El::im_panel_game_a, true);
                Vid_Show_Panel_Score(m_lcd, HiScoreA, true);
            } else {
                m_lcd.setVisible(El::im_panel_game_b, true);
                Vid_Show_Panel_Score(m_lcd, HiScoreB, true);
            }
            // The game code reads these fields to judge catches and misses, so they must agree
            // with the figure drawn below.
            HeroCol = 4;
            HeroRow = 1;
            Vid_Show_Hero(m_lcd, 4, 1, kPoseUp);
            Snd_Play(Sample::Start);
            Timer_Game_Start.setInterval(1750);
            Timer_Game_Start.setEnabled(true);
            break;
        // The picture of mode 6 or 7 is kept, with its game mark and hero. Score has to be zero
        // before Gam_Set_Level, which derives the crowd limit and the Timer_Game interval from it,
        // and the interval has to be set before the timer is enabled.
        case 8:
        case 9:
            Score = 0;
            Vid_Show_Panel_Score(m_lcd, Score, true);
            MissCount = 0;
            Vid_Show_Panel_Miss(m_lcd, MissCount);
            Board.clear();
            InputAccepted = true;
            Gam_Set_Level();
            // The game-over sequence counts in this same field and leaves it above 2, so each game
            // must set it back to row 1's turn.
            Phase = 1;
            Timer_Game.setEnabled(true);
            break;
        default:
            // Mode 10 keeps the last picture of the game and whatever timers run.
            break;
    }
}

// Repeated down events without an up in between only light the button again. In modes 6 to 9 a
// press sets the held flag but leaves the mode alone, so a running game can't be restarted.
void Device::gameButtonDown(bool& held, El pressed, std::int32_t chosenMode) {
    m_lcd.setVisible(pressed, true);
    if (held) {
        return;
    }
    held = true;
    if (DeviceMode == 0) {
        DeviceMode = 1;
        Gam_Set_Mode();
    } else if ((DeviceMode >= 1 && DeviceMode <= 5) || DeviceMode == 10) {
        DeviceMode = chosenMode;
        Gam_Set_Mode();
    }
}

// If the start timer is still running, the release only clears the flag and Timer_Game_StartTimer
// starts the game later. If it has already run out, the game starts here: 6 becomes 8, 7 becomes
// 9.
void Device::gameButtonUp(bool& held, El pressed, std::int32_t chosenMode) {
    m_lcd.setVisible(pressed, false);
    held = false;
    if (DeviceMode == chosenMode && !Timer_Game_Start.enabled()) {
        DeviceMode = chosenMode + 2;
        Gam_Set_Mode();
    }
}

void Device::Inp_game_a_down() { gameButtonDown(HeldGameA, El::btn_game_a_down, 6); }
void Device::Inp_game_a_up() { gameButtonUp(HeldGameA, El::btn_game_a_down, 6); }
void Device::Inp_game_b_down() { gameButtonDown(HeldGameB, El::btn_game_b_down, 7); }
void Device::Inp_game_b_up() { gameButtonUp(HeldGameB, El::btn_game_b_down, 7); }

void Device::Inp_time_down() {
    m_lcd.setVisible(El::btn_time_down, true);
    if (HeldTime) {
        return;
    }
    HeldTime = true;
    // Mode 5 steps to 6 and mode 10 to 11; both exceed 5 and wrap to 1.
    if ((DeviceMode >= 0 && DeviceMode <= 5) || DeviceMode == 10) {
        DeviceMode = DeviceMode + 1;
        if (DeviceMode > 5) {
            DeviceMode = 1;
        }
        Gam_Set_Mode();
    }
}

void Device::Inp_time_up() {
    m_lcd.setVisible(El::btn_time_down, false);
    HeldTime = false;
}

void Device::Timer_Game_StartTimer() {
    if ((DeviceMode == 6 && !HeldGameA) || (DeviceMode == 7 && !HeldGameB)) {
        DeviceMode = DeviceMode + 2;
        Gam_Set_Mode();
    }
    // This runs even when the button is still held: the disabled timer is what tells gameButtonUp
    // that it may start the game.
    Timer_Game_Start.setEnabled(false);
}

}  // namespace mr
