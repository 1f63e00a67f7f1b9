// The miss sequence, the game-over sequence and the high scores.
#include "core/device.h"
#include "core/lcd/lcd_tables.h"
#include "core/lcd/vid.h"
#include "core/settings_names.h"

#include <algorithm>

namespace mr {

void Device::Timer_MissTimer() {
    if (MissStep == 1) {
        if (MissedPost >= 1 && MissedPost <= 4) {
            const auto [row, col] = kPosts[MissedPost - 1];
            m_lcd.setVisible(ObstacleFigures(row, col), false);
            m_lcd.setVisible(ItemFigures(row, col), false);
            m_lcd.setVisible(MissFigures(row, col), true);
            Board(row, col) = 0;
        }
        Snd_Play(Sample::Miss);
        MissCount += 1;
        Vid_Show_Panel_Miss(m_lcd, MissCount);
        Timer_Miss.setInterval(MissCount == 5 ? 120 : Timer_Game.interval() + 400);
    } else if (MissStep == 2) {
        if (MissCount == 5) {
            Phase = 1;
            Timer_Game_Over.setInterval(1);
            Timer_Game_Over.setEnabled(true);
        } else {
            Vid_Show_All_Miss(m_lcd, false);
            Vid_Show_Hero(m_lcd, HeroCol, HeroRow, kPoseUp);
            drawBoard(false);
            InputAccepted = true;
            Timer_Game.setEnabled(true);
            Gam_Set_Level();
            Timer_Miss.setEnabled(false);
        }
    }
    MissStep += 1;
}

void Device::Timer_Game_OverTimer() {
    switch (Phase) {
        case 1:
            Snd_Play(Sample::Gameover);
            Timer_Game_Over.setInterval(1750);
            break;
        case 2:
            // Another instance may have stored a better score since this one read its copy:
            // the store compares with its own under the lock it writes with, and the record
            // shown from now on is the better of the two.
            if (DeviceMode == 8 && Score > HiScoreA) {
                HiScoreA = std::max(HiScoreA, m_settings.raiseInteger(setting::HiScore1, Score));
            }
            if (DeviceMode == 9 && Score > HiScoreB) {
                HiScoreB = std::max(HiScoreB, m_settings.raiseInteger(setting::HiScore2, Score));
            }
            DeviceMode = 10;
            Gam_Set_Mode();
            Timer_Game_Over.setInterval(30000);
            break;
        case 3:
            DeviceMode = 1;
            Gam_Set_Mode();
            Timer_Game_Over.setEnabled(false);
            break;
        default:
            break;
    }
    Phase += 1;
}

}  // namespace mr
