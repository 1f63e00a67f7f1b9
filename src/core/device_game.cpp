// Game play: the hero's moves, the game tick and the level rule.
#include "core/device.h"
#include "core/lcd/lcd_tables.h"
#include "core/lcd/vid.h"

namespace mr {

// A move locks further moves until Timer_ForkTimer raises the pose again after 70. Pressing the
// button of the post where the hero already stands lights the button but costs no lock.
void Device::heroButtonDown(El pressed, int col, int row) {
    m_lcd.setVisible(pressed, true);
    if (!InputAccepted) {
        return;
    }
    if (HeroCol == col && HeroRow == row) {
        return;
    }
    HeroCol = col;
    HeroRow = row;
    Vid_Show_Hero(m_lcd, HeroCol, HeroRow, kPoseDown);
    InputAccepted = false;
    Timer_Fork.setInterval(70);
    Timer_Fork.setEnabled(true);
}

// The columns and rows given here are those of kPosts, so the hero can stand only where an item
// can be caught.
void Device::Inp_1_nw_down() { heroButtonDown(El::btn_1_nw_down, 4, 1); }
void Device::Inp_2_ne_down() { heroButtonDown(El::btn_2_ne_down, 7, 1); }
void Device::Inp_3_sw_down() { heroButtonDown(El::btn_3_sw_down, 4, 2); }
void Device::Inp_4_se_down() { heroButtonDown(El::btn_4_se_down, 7, 2); }
void Device::Inp_1_nw_up() { m_lcd.setVisible(El::btn_1_nw_down, false); }
void Device::Inp_2_ne_up() { m_lcd.setVisible(El::btn_2_ne_down, false); }
void Device::Inp_3_sw_up() { m_lcd.setVisible(El::btn_3_sw_down, false); }
void Device::Inp_4_se_up() { m_lcd.setVisible(El::btn_4_se_down, false); }

// Fires once per move. A miss disables this timer through Gam_Stop_All_Timers, so the miss code
// raises the pose and restores input on its own.
void Device::Timer_ForkTimer() {
    Vid_Show_Hero(m_lcd, HeroCol, HeroRow, kPoseUp);
    InputAccepted = true;
    Timer_Fork.setEnabled(false);
}

// Runs up to twice in a tick, before and after the move. Only a cell of 1 counts and it turns into
// 2, so one item can't score twice at a post; caught is only ever set, so either call is enough
// for the sound.
void Device::catchAtHero(bool& caught) {
    if (!isPost(HeroRow, HeroCol) || Board(HeroRow, HeroCol) != 1) {
        return;
    }
    Board(HeroRow, HeroCol) = 2;
    Score += 1;
    Vid_Show_Panel_Score(m_lcd, Score, true);
    // The new limit applies at once: in game A, going from 3 to 4 points raises CrowdLimit from 1
    // to 3 before this tick's row moves.
    Gam_Set_Level();
    caught = true;
}

void Device::moveRow1(int itemCount, bool& caught) {
    // Caught items become plain items again before the shift, or the mark 2 would travel on past
    // the post.
    for (int c = 1; c <= 10; ++c) {
        if (Board(1, c) == 2) {
            Board(1, c) = 1;
        }
    }
    // Runs from the far end so that each cell is copied before it is overwritten; the item in
    // column 10 drops off.
    for (int c = 10; c >= 2; --c) {
        Board(1, c) = Board(1, c - 1);
    }
    Board(1, 1) = m_random.draw(4) == 0 ? 1 : 0;
    // The rules run in order and the later one wins. This one keeps two items from following each
    // other directly.
    if (Board(1, 2) == 1) {
        Board(1, 1) = 0;
    }
    // An item now in column 4 reaches the post in column 7 just when a new one would reach column
    // 4, and the hero can't be at both.
    if (Board(1, 4) == 1) {
        Board(1, 1) = 0;
    }
    if (itemCount >= CrowdLimit) {
        Board(1, 1) = 0;
    }
    // Comes last so that an empty board always gets an item, whatever was drawn.
    if (itemCount == 0) {
        Board(1, 1) = 1;
    }
    if (HeroRow == 1) {
        catchAtHero(caught);
    }
}

// The mirror of moveRow1: items enter at column 10 and leave at column 1, so the shift runs upward
// and the spacing rule looks at column 7.
void Device::moveRow2(int itemCount, bool& caught) {
    for (int c = 1; c <= 10; ++c) {
        if (Board(2, c) == 2) {
            Board(2, c) = 1;
        }
    }
    for (int c = 1; c <= 9; ++c) {
        Board(2, c) = Board(2, c + 1);
    }
    Board(2, 10) = m_random.draw(4) == 0 ? 1 : 0;
    if (Board(2, 9) == 1) {
        Board(2, 10) = 0;
    }
    if (Board(2, 7) == 1) {
        Board(2, 10) = 0;
    }
    if (itemCount >= CrowdLimit) {
        Board(2, 10) = 0;
    }
    if (itemCount == 0) {
        Board(2, 10) = 1;
    }
    if (HeroRow == 2) {
        catchAtHero(caught);
    }
}

// After a miss the board is drawn with caughtLit false, which hides caught items until the next
// tick draws them again.
void Device::drawBoard(bool caughtLit) {
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 10; ++c) {
            const int cell = Board(r, c);
            m_lcd.setVisible(ItemFigures(r, c), cell == 1 || (caughtLit && cell == 2));
        }
    }
}

void Device::Timer_GameTimer() {
    // 1. Miss check, posts in order 1..4.
    MissedPost = 0;
    for (int post = 1; post <= 4; ++post) {
        const auto [row, col] = kPosts[post - 1];
        // An item that reached a post in the last tick has given the player one interval to get
        // there. A caught item stays at its post as 2 until its row moves again, so the hero may
        // leave it without a miss.
        if (Board(row, col) == 1 && !(HeroCol == col && HeroRow == row)) {
            MissedPost = post;
            break;
        }
    }
    // 2. A miss stops everything and hands over to the miss sequence.
    if (MissedPost != 0) {
        InputAccepted = false;
        // This also cancels a pending Timer_Fork, hence the raised pose drawn next.
        Gam_Stop_All_Timers();
        Vid_Show_Hero(m_lcd, HeroCol, HeroRow, kPoseUp);
        MissStep = 1;
        Timer_Miss.setInterval(1);
        Timer_Miss.setEnabled(true);
        return;
    }
    // 3. Catch at the hero's post.
    bool caught = false;
    catchAtHero(caught);
    // 4. Count before the move, so an item about to leave still counts.
    int itemCount = 0;
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 10; ++c) {
            if (Board(r, c) == 1 || Board(r, c) == 2) {
                ++itemCount;
            }
        }
    }
    // 5. Move the row whose turn it is.
    if (Phase == 1) {
        moveRow1(itemCount, caught);
    } else {
        moveRow2(itemCount, caught);
    }
    // 6. Draw, 7. one sample, 8. next row's turn.
    drawBoard(true);
    // Chosen before Phase advances, so the sound matches the row that has just moved.
    Snd_Play(caught ? Sample::Got : (Phase == 1 ? Sample::Moveup : Sample::Movedown));
    Phase += 1;
    if (Phase > 2) {
        Phase = 1;
    }
}

void Device::Gam_Set_Level() {
    if (DeviceMode != 8 && DeviceMode != 9) {
        return;
    }
    // The score modulo 200, written as the handheld does it so a negative score stays as it is.
    int s = Score;
    // The ramp starts over at 200: a score of 200 gives 0 and limit 1, and 250 gives 50, so game A
    // has limit 5 and interval 500.
    if (s > 199) {
        s %= 200;
    }
    const bool gameA = DeviceMode == 8;
    int limit = 0;
    int interval = 0;
    if (s <= 3) {
        limit = 1;
        interval = 500;
    } else if (s <= 29) {
        limit = gameA ? 3 : 4;
        interval = 500;
    } else if (s <= 39) {
        limit = gameA ? 4 : 5;
        interval = 500;
    } else if (s <= 99) {
        limit = gameA ? 5 : 6;
        interval = 500;
    } else {
        limit = gameA ? 5 : 6;
        interval = 440;
    }
    // Game B runs 60 shorter at every step, 440 instead of 500 and 380 instead of 440.
    if (!gameA) {
        interval -= 60;
    }
    CrowdLimit = limit;
    Timer_Game.setInterval(interval);
}

}  // namespace mr
