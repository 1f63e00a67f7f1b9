/*
 * Turns the state of play into lit and dark LCD figures: each function here works out which
 * figures should be on and passes that to the LcdModel. Nothing is remembered between calls, so
 * each one writes both the lit and the dark side of its figures and may be called in any order.
 * Vid_Show_All is built from the others plus the panel labels.
 */
#include "core/lcd/vid.h"

#include "core/lcd/lcd_tables.h"

namespace mr {

void Vid_Show_Panel_Score(LcdModel& lcd, int value, bool shown) {
    // A score never goes below zero in play; only an edited high score can, and it reads as none.
    const int n = value < 0 ? 0 : value % 10000;
    if (!shown) {
        for (int slot = 1; slot <= 4; ++slot) {
            lcd.blankDigit(slot);
        }
        return;
    }
    const auto digitOrBlank = [&](int slot, bool show, int digit) {
        if (show) {
            lcd.showDigit(slot, digit);
        } else {
            lcd.blankDigit(slot);
        }
    };
    // A slot is blank when the number is too small to reach it, not when its digit is 0: 507
    // leaves slot 1 blank, then shows 5, 0 and 7, and 12345 has already become 2345.
    digitOrBlank(1, n > 999, (n / 1000) % 10);
    digitOrBlank(2, n > 99, (n / 100) % 10);
    digitOrBlank(3, n > 9, (n / 10) % 10);
    // The last slot has no condition, so a score of 0 still reads as a single 0.
    lcd.showDigit(4, n % 10);
}

void Vid_Show_Panel_Miss(LcdModel& lcd, int count) {
    for (int i = 1; i <= 10; ++i) {
        // A count of 3 lights marks 1 to 3; zero or less darkens them all, and more than 10 lights
        // all ten.
        lcd.setVisible(MissMarks(i), i <= count);
    }
}

void Vid_Show_Hero(LcdModel& lcd, int column, int row, int pose) {
    // Every post is rewritten, not just the hero's, so the post the hero has left goes dark and
    // gets its obstacle back without the old position being passed in.
    for (const auto& post : kPosts) {
        const bool here = column == post.col && row == post.row;
        const auto& hero = HeroFigures(post.row, post.col);
        lcd.setVisible(hero.body, here);
        lcd.setVisible(hero.up, here && pose == kPoseUp);
        lcd.setVisible(hero.down, here && pose == kPoseDown);
        lcd.setVisible(ObstacleFigures(post.row, post.col), !(here && pose == kPoseUp));
    }
}

void Vid_Show_All_Hero(LcdModel& lcd, bool visible) {
    for (const auto& hero : tables::kHeroFigures) {
        lcd.setVisible(hero.body, visible);
        lcd.setVisible(hero.up, visible);
        lcd.setVisible(hero.down, visible);
    }
}

void Vid_Show_All_Miss(LcdModel& lcd, bool visible) {
    for (El e : tables::kMissFigures) {
        lcd.setVisible(e, visible);
    }
}

void Vid_Show_All_Obstacle(LcdModel& lcd, bool visible) {
    for (El e : tables::kObstacleFigures) {
        lcd.setVisible(e, visible);
    }
}

void Vid_Show_All_Item(LcdModel& lcd, bool visible) {
    for (const auto& row : tables::kItemFigures) {
        for (El e : row) {
            lcd.setVisible(e, visible);
        }
    }
}

void Vid_Show_All(LcdModel& lcd, bool on) {
    for (El slot : tables::kDigitSlots) {
        // The slots stay visible even when on is false; the call below then blanks them through
        // blankDigit.
        lcd.setVisible(slot, true);
    }
    Vid_Show_Panel_Score(lcd, 8888, on);
    for (El label :
         {El::im_panel_game_a, El::im_panel_game_b, El::im_panel_time_1, El::im_panel_time_2,
          El::im_panel_time_am, El::im_panel_time_pm, El::im_panel_bell, El::im_panel_alarm,
          El::im_panel_date, El::im_panel_chrono, El::im_panel_time_colon}) {
        lcd.setVisible(label, on);
    }
    Vid_Show_Panel_Miss(lcd, on ? 10 : 0);
    Vid_Show_All_Hero(lcd, on);
    Vid_Show_All_Miss(lcd, on);
    Vid_Show_All_Obstacle(lcd, on);
    Vid_Show_All_Item(lcd, on);
}

}  // namespace mr
