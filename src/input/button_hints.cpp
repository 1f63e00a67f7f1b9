/*
 * Joins fixed wording with the seven bound key names into one hint per hotspot.
 */
#include "input/button_hints.h"

namespace mr {

ButtonHintList buildButtonHints(const std::array<std::string, 7>& boundKeyNames) {
    const std::string press = "click or press ";
    const auto name = [&](int number) {
        return boundKeyNames[static_cast<std::size_t>(number - 1)];
    };
    // btn_set_top takes no key name, so list position and binding number part after it:
    // btn_1_nw_top is the fifth hint but uses binding 4, which is boundKeyNames[3].
    return {{
        {El::btn_game_a_top, press + name(1) + " " + "to start game A (hold to view highscore)"},
        {El::btn_game_b_top, press + name(2) + " " + "to start game B (hold to view highscore)"},
        {El::btn_time_top, press + name(3) + " " + "to switch mode"},
        {El::btn_set_top, "button disabled"},
        {El::btn_1_nw_top, press + name(4) + " or " + "arrow keys"},
        {El::btn_2_ne_top, press + name(5) + " or " + "arrow keys"},
        {El::btn_3_sw_top, press + name(6) + " or " + "arrow keys"},
        {El::btn_4_se_top, press + name(7) + " or " + "arrow keys"},
    }};
}

}  // namespace mr
