/*
 * Turns a Button into calls on the device through one table of names and member function pointers.
 */
#include "input/buttons.h"

#include "core/device.h"

namespace mr {

namespace {

struct ButtonOps {
    std::string_view name;
    void (Device::*down)();
    void (Device::*up)();
};

// Rows follow the Button enumerators, which serve as indexes: Button::NE is 4 and picks the fifth
// row. A change in either order must be made in both, or a key would drive another button.
constexpr std::array<ButtonOps, kButtonCount> kOps{{
    {"Game A", &Device::Inp_game_a_down, &Device::Inp_game_a_up},
    {"Game B", &Device::Inp_game_b_down, &Device::Inp_game_b_up},
    {"Time", &Device::Inp_time_down, &Device::Inp_time_up},
    {"NW", &Device::Inp_1_nw_down, &Device::Inp_1_nw_up},
    {"NE", &Device::Inp_2_ne_down, &Device::Inp_2_ne_up},
    {"SW", &Device::Inp_3_sw_down, &Device::Inp_3_sw_up},
    {"SE", &Device::Inp_4_se_down, &Device::Inp_4_se_up},
}};

const ButtonOps& opsOf(Button b) { return kOps[static_cast<std::size_t>(b)]; }

}  // namespace

std::string_view buttonName(Button b) { return opsOf(b).name; }

void DeviceButtons::press(Button b) { (m_device.*opsOf(b).down)(); }
void DeviceButtons::release(Button b) { (m_device.*opsOf(b).up)(); }

}  // namespace mr
