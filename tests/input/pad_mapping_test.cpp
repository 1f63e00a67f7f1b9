// The pad's control names and the lists Pad1..Pad7: SDL's own spelling, what a list names, and
// the defaults when the store holds nothing.

#include "input/pad_mapping.h"

#include "fakes.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace mr::test {
namespace {

using C = PadControl;

TEST(PadMapping, NamesAreSdlsOwn) {
    for (int b = 0; b < kPadButtonCount; ++b) {
        EXPECT_EQ(padButtonName(b),
                  SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b)));
    }
    // The loop above stops at our own count, so a button that SDL has beyond it would go unnoticed
    // without this check.
    EXPECT_EQ(kPadButtonCount, SDL_CONTROLLER_BUTTON_MAX);
    for (int a = 0; a < kPadAxisCount; ++a) {
        EXPECT_EQ(padAxisName(static_cast<PadAxis>(a)),
                  SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a)));
    }
    EXPECT_EQ(kPadAxisCount, SDL_CONTROLLER_AXIS_MAX);
    // Guards the order of the enum, since padButton turns SDL's number into a control.
    EXPECT_EQ(padButton(SDL_CONTROLLER_BUTTON_DPAD_UP), C::DpadUp);
    EXPECT_EQ(padButton(SDL_CONTROLLER_BUTTON_START), C::Start);
}

TEST(PadMapping, ListsNameControls) {
    struct Case {
        const char* list;
        std::vector<C> controls;
    };
    // Blanks around a name and its letter case are ignored, and unknown or empty entries are
    // skipped without losing the rest. A bare stick axis names both of its halves, while a trigger
    // has only the plus half, so "-lefttrigger" adds nothing. A sign on a button or behind a name
    // makes the entry unknown, and so does a blank inside it, as in "a b".
    const Case cases[] = {
        {"a", {C::A}},
        {" Start , DPUP,leftShoulder ", {C::Start, C::DpadUp, C::LeftShoulder}},
        {"", {}},
        {",,b,,", {C::B}},
        {"nosuch,x,a b", {C::X}},
        {"guide", {}},
        {"lefttrigger,+righttrigger,-lefttrigger", {C::LeftTriggerPlus, C::RightTriggerPlus}},
        {"leftx", {C::LeftXMinus, C::LeftXPlus}},
        {"-lefty,+rightx", {C::LeftYMinus, C::RightXPlus}},
        {"+a,leftx+", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parsePadList(c.list), c.controls) << "'" << c.list << "'";
    }
}

TEST(PadMapping, DefaultsAndStoredLists) {
    MemorySettings settings;
    const PadMapping defaults = PadMapping::fromSettings(settings);
    const std::pair<C, Button> expected[] = {
        {C::Start, Button::GameA},
        {C::Back, Button::GameB},
        {C::X, Button::Time},
        {C::DpadUp, Button::NW},
        {C::LeftShoulder, Button::NW},
        {C::Y, Button::NE},
        {C::RightShoulder, Button::NE},
        {C::DpadDown, Button::SW},
        {C::LeftTriggerPlus, Button::SW},
        {C::A, Button::SE},
        {C::RightTriggerPlus, Button::SE},
    };
    int bound = 0;
    for (int i = 0; i < kPadControlCount; ++i) {
        // Adds 1 for each control that has a button.
        bound += defaults.buttonOf(static_cast<C>(i)).has_value();
    }
    // The table lists 11 controls, so this total shows that no other control is bound by default.
    EXPECT_EQ(bound, 11);
    for (const auto& [control, button] : expected) {
        EXPECT_EQ(defaults.buttonOf(control), button) << padIndex(control);
    }
    EXPECT_TRUE(settings.writes.empty()) << "reading the lists writes nothing";

    // A stored list replaces the default one and does not add to it: DpadUp and LeftShoulder lose
    // NW below.
    settings.values["Pad4"] = "b,dpleft";
    // None of these names is known, yet the list counts as stored. X therefore ends up without a
    // button and does not fall back to Time.
    settings.values["Pad3"] = "nothing we know";
    const PadMapping mine = PadMapping::fromSettings(settings);
    EXPECT_EQ(mine.buttonOf(C::B), Button::NW);
    EXPECT_EQ(mine.buttonOf(C::DpadLeft), Button::NW);
    EXPECT_EQ(mine.buttonOf(C::DpadUp), std::nullopt);
    EXPECT_EQ(mine.buttonOf(C::LeftShoulder), std::nullopt);
    EXPECT_EQ(mine.buttonOf(C::X), std::nullopt);
    // Pad7 is not in the store, so its default list still holds next to the changed ones.
    EXPECT_EQ(mine.buttonOf(C::A), Button::SE);
}

}  // namespace
}  // namespace mr::test
