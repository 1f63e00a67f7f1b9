/*
 * Translates lists of control names into a table that gives each pad control at most one button.
 * parsePadList() cuts a list at its commas and addName() turns each piece into no, one or two
 * controls. PadMapping then enters them binding by binding, from the lowest number up. That order
 * matters, because a control keeps the first button it is given.
 */
#include "input/pad_mapping.h"

#include "core/settings_names.h"

#include <algorithm>
#include <cctype>

namespace mr {

namespace {

// As SDL_GameControllerGetStringForButton and ...ForAxis spell them.
constexpr std::array<std::string_view, kPadButtonCount> kButtonNames{"a",
                                                                     "b",
                                                                     "x",
                                                                     "y",
                                                                     "back",
                                                                     "guide",
                                                                     "start",
                                                                     "leftstick",
                                                                     "rightstick",
                                                                     "leftshoulder",
                                                                     "rightshoulder",
                                                                     "dpup",
                                                                     "dpdown",
                                                                     "dpleft",
                                                                     "dpright",
                                                                     "misc1",
                                                                     "paddle1",
                                                                     "paddle2",
                                                                     "paddle3",
                                                                     "paddle4",
                                                                     "touchpad"};
// The order must match PadAxis: addName() casts a position found here to the enum, and
// padAxisName() indexes by the enum's value.
constexpr std::array<std::string_view, kPadAxisCount> kAxisNames{
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

// Under the two thumbs, as on the handheld: the left hand's posts on the D-pad's Up and Down,
// the left shoulder and trigger; the right hand's on Y and A, the right shoulder and trigger.
constexpr std::array<std::string_view, kButtonCount> kDefaultLists{
    "start",         "back", "x", "dpup,leftshoulder", "y,rightshoulder", "dpdown,lefttrigger",
    "a,righttrigger"};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Returns a view into the caller's text, so it is valid only as long as that text is. Text made up
// of blanks alone gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool isTrigger(PadAxis axis) {
    return axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
}

// Tries the button names first, with the sign still attached, so "+a" is no button; with the sign
// taken off, "a" is no axis either and nothing is added. An empty name matches nothing, which
// makes "a,,b" the same as "a,b".
void addName(std::string_view name, std::vector<PadControl>& out) {
    const std::string word = lowered(trimmed(name));
    for (int b = 0; b < kPadButtonCount; ++b) {
        if (word == kButtonNames[static_cast<std::size_t>(b)]) {
            if (padButton(b) != PadControl::Guide) {
                out.push_back(padButton(b));
            }
            return;
        }
    }
    std::string_view axisWord = word;
    // 0 means no sign was written, which lets both halves of a stick axis through below.
    char sign = 0;
    if (!axisWord.empty() && (axisWord.front() == '+' || axisWord.front() == '-')) {
        sign = axisWord.front();
        axisWord.remove_prefix(1);
    }
    for (int a = 0; a < kPadAxisCount; ++a) {
        if (axisWord != kAxisNames[static_cast<std::size_t>(a)]) {
            continue;
        }
        const auto axis = static_cast<PadAxis>(a);
        // "lefttrigger" and "+lefttrigger" both give LeftTriggerPlus, while "-lefttrigger" gives
        // nothing.
        if (isTrigger(axis)) {
            // A trigger only travels one way.
            if (sign != '-') {
                out.push_back(padAxisHalf(axis, true));
            }
        } else {
            // Each half is left out only by the opposite sign. "lefty" is axis 1, so it gives
            // controls 21 + 2 = 23 (LeftYMinus) and 24 (LeftYPlus); "-lefty" gives 23 alone.
            if (sign != '+') {
                out.push_back(padAxisHalf(axis, false));
            }
            if (sign != '-') {
                out.push_back(padAxisHalf(axis, true));
            }
        }
        return;
    }
}

}  // namespace

// A number outside the table gives an empty name. Other names are views of string literals and
// stay valid for the whole run.
std::string_view padButtonName(int sdlButton) {
    if (sdlButton < 0 || sdlButton >= kPadButtonCount) {
        return {};
    }
    return kButtonNames[static_cast<std::size_t>(sdlButton)];
}

std::string_view padAxisName(PadAxis axis) { return kAxisNames[static_cast<std::size_t>(axis)]; }

std::optional<PadDirection> padDirection(PadControl c) {
    switch (c) {
        case PadControl::DpadUp:
        case PadControl::LeftYMinus:
            return PadDirection::Up;
        case PadControl::DpadDown:
        case PadControl::LeftYPlus:
            return PadDirection::Down;
        case PadControl::DpadLeft:
        case PadControl::LeftXMinus:
            return PadDirection::Left;
        case PadControl::DpadRight:
        case PadControl::LeftXPlus:
            return PadDirection::Right;
        default:
            return std::nullopt;
    }
}

// The last piece is the one with no comma after it; substr() with npos then takes all that is
// left. An empty list is one empty piece and yields no controls. A control named twice appears
// twice, which bind() tolerates.
std::vector<PadControl> parsePadList(std::string_view list) {
    std::vector<PadControl> controls;
    while (true) {
        const auto comma = list.find(',');
        addName(list.substr(0, comma), controls);
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    return controls;
}

// The number must be within 1..kButtonCount; it is not checked, and 0 would wrap round to a huge
// index.
std::string_view defaultPadList(int number) {
    return kDefaultLists[static_cast<std::size_t>(number - 1)];
}

PadMapping PadMapping::defaults() {
    PadMapping mapping;
    for (int n = 1; n <= kButtonCount; ++n) {
        mapping.bind(buttonOfBinding(n), defaultPadList(n));
    }
    return mapping;
}

PadMapping PadMapping::fromSettings(SettingsStore& settings) {
    PadMapping mapping;
    for (int n = 1; n <= kButtonCount; ++n) {
        const std::optional<std::string> stored = settings.readText(setting::pad(n));
        // Only a missing value brings in the default. A stored empty text counts as a list and
        // leaves the button without controls.
        mapping.bind(buttonOfBinding(n), stored ? std::string_view(*stored) : defaultPadList(n));
    }
    return mapping;
}

void PadMapping::bind(Button button, std::string_view list) {
    for (PadControl c : parsePadList(list)) {
        auto& slot = m_buttons[static_cast<std::size_t>(padIndex(c))];
        // With "a" listed for binding 1 and "a,righttrigger" for binding 7, A stays with binding 1
        // and binding 7 gets the right trigger alone.
        if (!slot) {
            slot = button;
        }
    }
}

}  // namespace mr
