/*
 * Translates the board's rows, columns, slots and digits into LCD elements at compile time or at
 * run time. The tables for hero, obstacle and miss figures share one order, that of kPosts, and
 * postIndex turns a row and column into the position in it. Callers go through the accessors at
 * the end, which subtract the offset of 1-based numbers and check the range with at(). Changing
 * the order of the posts means changing kPosts, postIndex and those three tables together.
 */
#pragma once
// The tables through which the device addresses the LCD figures. The figures of the game area are
// indexed with the board's own row (1, 2) and column (1..10, posts at 4 and 7), so the device
// uses HeroCol, HeroRow and the board's indices without conversion.

#include "core/lcd/elements.h"

#include <array>
#include <cassert>

namespace mr {

// One post's hero: the body and the two overlays for the raised and the lowered pose.
struct HeroFigure {
    El body;
    El up;
    El down;
};

// The four posts in their fixed order: (row 1, col 4), (1, 7), (2, 4), (2, 7).
struct Post {
    int row;
    int col;
};
// The miss check numbers the posts 1 to 4 and reads this table at post - 1.
inline constexpr std::array<Post, 4> kPosts = {{{1, 4}, {1, 7}, {2, 4}, {2, 7}}};

constexpr bool isPost(int row, int col) { return (row == 1 || row == 2) && (col == 4 || col == 7); }
// (2, 4) gives 1 * 2 + 0 = 2 and (2, 7) gives 3, matching kPosts. Any column but 7 is computed as
// column 4, so the arguments must name a post; the assert checks this only in builds without
// NDEBUG.
constexpr int postIndex(int row, int col) {
    assert(isPost(row, col));
    return (row - 1) * 2 + (col == 7 ? 1 : 0);
}

namespace tables {

inline constexpr std::array<El, 4> kDigitSlots = {
    El::im_panel_digit_pos_1, El::im_panel_digit_pos_2, El::im_panel_digit_pos_3,
    El::im_panel_digit_pos_4};

// Indexed by the digit itself, so unlike the slots and marks it needs no offset.
inline constexpr std::array<El, 10> kNumberGlyphs = {
    El::im_panel_number_0, El::im_panel_number_1, El::im_panel_number_2, El::im_panel_number_3,
    El::im_panel_number_4, El::im_panel_number_5, El::im_panel_number_6, El::im_panel_number_7,
    El::im_panel_number_8, El::im_panel_number_9};

inline constexpr std::array<El, 10> kMissMarks = {
    El::im_panel_miss_01, El::im_panel_miss_02, El::im_panel_miss_03, El::im_panel_miss_04,
    El::im_panel_miss_05, El::im_panel_miss_06, El::im_panel_miss_07, El::im_panel_miss_08,
    El::im_panel_miss_09, El::im_panel_miss_10};

// In postIndex order, as are the obstacle and miss tables below.
inline constexpr std::array<HeroFigure, 4> kHeroFigures = {{
    {El::im_hero_14, El::im_hero_14_up, El::im_hero_14_down},
    {El::im_hero_17, El::im_hero_17_up, El::im_hero_17_down},
    {El::im_hero_24, El::im_hero_24_up, El::im_hero_24_down},
    {El::im_hero_27, El::im_hero_27_up, El::im_hero_27_down},
}};

inline constexpr std::array<El, 4> kObstacleFigures = {El::im_obstacle_14, El::im_obstacle_17,
                                                       El::im_obstacle_24, El::im_obstacle_27};

inline constexpr std::array<El, 4> kMissFigures = {El::im_miss_14, El::im_miss_17, El::im_miss_24,
                                                   El::im_miss_27};

// Outer index row - 1, inner index column - 1: row 2, column 10 reads [1][9], which is
// im_item_210.
inline constexpr std::array<std::array<El, 10>, 2> kItemFigures = {{
    {El::im_item_11, El::im_item_12, El::im_item_13, El::im_item_14, El::im_item_15, El::im_item_16,
     El::im_item_17, El::im_item_18, El::im_item_19, El::im_item_110},
    {El::im_item_21, El::im_item_22, El::im_item_23, El::im_item_24, El::im_item_25, El::im_item_26,
     El::im_item_27, El::im_item_28, El::im_item_29, El::im_item_210},
}};

}  // namespace tables

// Accessors by the handheld's own numbering.
constexpr El DigitSlots(int slot) { return tables::kDigitSlots.at(slot - 1); }
// A digit outside 0 to 9 makes at() throw std::out_of_range.
constexpr El NumberGlyphs(int digit) { return tables::kNumberGlyphs.at(digit); }
// Mark 0 becomes -1, which turns into a huge unsigned index and throws as well, so no marks at all
// can't be asked for here.
constexpr El MissMarks(int mark) { return tables::kMissMarks.at(mark - 1); }
// The reference points into a constant table and stays valid for the whole run.
constexpr const HeroFigure& HeroFigures(int row, int col) {
    return tables::kHeroFigures.at(postIndex(row, col));
}
constexpr El ObstacleFigures(int row, int col) {
    return tables::kObstacleFigures.at(postIndex(row, col));
}
constexpr El MissFigures(int row, int col) { return tables::kMissFigures.at(postIndex(row, col)); }
// Takes any cell of the board, not just posts, so it doesn't go through postIndex.
constexpr El ItemFigures(int row, int col) { return tables::kItemFigures.at(row - 1).at(col - 1); }

}  // namespace mr
