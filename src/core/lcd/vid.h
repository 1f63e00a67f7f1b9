#pragma once
// The display operations through which the device switches the LCD figures.

#include "core/lcd/lcd_model.h"

namespace mr {

// Hero poses.
inline constexpr int kPoseDown = 1;  // right after a move
inline constexpr int kPoseUp = 2;    // resting; hides the obstacle at the hero's post

// Every figure lit with 8 in every digit slot (on), or every figure dark with blank slots (off).
void Vid_Show_All(LcdModel& lcd, bool on);
void Vid_Show_All_Hero(LcdModel& lcd, bool visible);
void Vid_Show_All_Miss(LcdModel& lcd, bool visible);
void Vid_Show_All_Obstacle(LcdModel& lcd, bool visible);
void Vid_Show_All_Item(LcdModel& lcd, bool visible);
// The four-digit number, modulo 10000, leading zeros blank. A negative value shows as 0.
void Vid_Show_Panel_Score(LcdModel& lcd, int value, bool shown);
// The first count miss marks lit, the rest dark.
void Vid_Show_Panel_Miss(LcdModel& lcd, int count);
// The hero at one post in the given pose; every obstacle lit except at the hero's post in pose 2.
void Vid_Show_Hero(LcdModel& lcd, int column, int row, int pose);

}  // namespace mr
