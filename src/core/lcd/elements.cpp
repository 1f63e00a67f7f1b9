/*
 * Gives every LCD element its text name and its starting flags. The name comes from a table read
 * at the element's index, while the two flag functions decide by listed elements and by index
 * ranges. The LcdModel constructor asks both of them once for each element, so they define the
 * face before any mode is set. Names and ranges alike depend on the order of El, and a change to
 * that order has to be carried through here.
 */
#include "core/lcd/elements.h"

#include <array>

namespace mr {

namespace {

// Entries must stand in the order of El. A missing name at the end still compiles and leaves an
// empty view, and one inserted in the wrong place shifts all names after it.
constexpr std::array<std::string_view, kElementCount> kNames = {
    "im_backdrop",
    "im_backdrop_logo",
    "im_background",
    "btn_1_nw_down",
    "btn_3_sw_down",
    "btn_2_ne_down",
    "btn_4_se_down",
    "btn_game_a_down",
    "btn_game_b_down",
    "btn_time_down",
    "im_panel_number_0",
    "im_panel_number_1",
    "im_panel_number_2",
    "im_panel_number_3",
    "im_panel_number_4",
    "im_panel_number_5",
    "im_panel_number_6",
    "im_panel_number_7",
    "im_panel_number_8",
    "im_panel_number_9",
    "im_panel_game_a",
    "im_panel_game_b",
    "im_panel_bell",
    "im_panel_time_2",
    "im_panel_alarm",
    "im_panel_time_1",
    "im_panel_chrono",
    "im_panel_date",
    "im_panel_digit_pos_1",
    "im_panel_digit_pos_2",
    "im_panel_time_colon",
    "im_panel_digit_pos_3",
    "im_panel_digit_pos_4",
    "im_panel_time_am",
    "im_panel_time_pm",
    "im_panel_miss_01",
    "im_panel_miss_02",
    "im_panel_miss_03",
    "im_panel_miss_04",
    "im_panel_miss_05",
    "im_panel_miss_06",
    "im_panel_miss_07",
    "im_panel_miss_08",
    "im_panel_miss_09",
    "im_panel_miss_10",
    "im_item_11",
    "im_item_12",
    "im_item_13",
    "im_miss_14",
    "im_item_14",
    "im_item_15",
    "im_item_16",
    "im_item_17",
    "im_miss_17",
    "im_item_18",
    "im_item_19",
    "im_item_110",
    "im_obstacle_14",
    "im_hero_14",
    "im_hero_17",
    "im_obstacle_17",
    "im_item_21",
    "im_item_22",
    "im_miss_24",
    "im_item_23",
    "im_item_24",
    "im_item_25",
    "im_item_26",
    "im_miss_27",
    "im_item_27",
    "im_item_28",
    "im_item_29",
    "im_item_210",
    "im_hero_24",
    "im_obstacle_24",
    "im_obstacle_27",
    "im_hero_27",
    "btn_2_ne_top",
    "btn_4_se_top",
    "btn_1_nw_top",
    "btn_3_sw_top",
    "btn_set_top",
    "btn_game_a_top",
    "btn_game_b_top",
    "btn_time_top",
    "im_hero_14_down",
    "im_hero_14_up",
    "im_hero_17_down",
    "im_hero_17_up",
    "im_hero_24_down",
    "im_hero_24_up",
    "im_hero_27_down",
    "im_hero_27_up",
    "im_background_screen_top",
    "btn_game_menu_background",
    "btn_game_menu_top",
};

}  // namespace

// The view points to a string literal, so it stays valid for the whole run. The index isn't
// checked, so e must be a real element.
std::string_view elementName(El e) { return kNames[index(e)]; }

// Only the screen background and the top pictures start lit. Anything not listed falls to the
// default, so a new element starts hidden until it is named here or switched on.
bool initiallyVisible(El e) {
    switch (e) {
        case El::im_background:
        case El::btn_2_ne_top:
        case El::btn_4_se_top:
        case El::btn_1_nw_top:
        case El::btn_3_sw_top:
        case El::btn_set_top:
        case El::btn_game_a_top:
        case El::btn_game_b_top:
        case El::btn_time_top:
        case El::im_background_screen_top:
            return true;
        default:
            return false;
    }
}

bool initiallyTransparent(El e) {
    if (e == El::im_backdrop || e == El::btn_game_menu_background || e == El::btn_game_menu_top) {
        return false;
    }
    // Both ends are included. The range relies on the pressed-button pictures standing together in
    // El; an element placed between them would become opaque too.
    if (index(e) >= index(El::btn_1_nw_down) && index(e) <= index(El::btn_time_down)) {
        return false;
    }
    // The same kind of range for the button tops, again tied to their order.
    if (index(e) >= index(El::btn_2_ne_top) && index(e) <= index(El::btn_time_top)) {
        return false;
    }
    return true;
}

}  // namespace mr
