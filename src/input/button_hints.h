#pragma once
// The hint texts of the eight hotspots on the face, built from the key bound to each button. They
// are data: the main window shows them as tooltips of the hotspot elements.

#include "core/lcd/elements.h"

#include <array>
#include <string>

namespace mr {

struct ButtonHint {
    El hotspot;
    std::string text;
    friend bool operator==(const ButtonHint&, const ButtonHint&) = default;
};

// In the order btn_game_a_top, btn_game_b_top, btn_time_top, btn_set_top, btn_1_nw_top,
// btn_2_ne_top, btn_3_sw_top, btn_4_se_top.
using ButtonHintList = std::array<ButtonHint, 8>;

// boundKeyNames[n - 1] is the display name of the key bound to binding n (1..7).
ButtonHintList buildButtonHints(const std::array<std::string, 7>& boundKeyNames);

}  // namespace mr
