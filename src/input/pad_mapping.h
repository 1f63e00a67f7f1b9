#pragma once
// The controls of a gamepad, named as SDL's game-controller support names them, and which of the
// seven buttons each one drives: the defaults, and the user's own lists Pad1..Pad7 in the
// settings store. No toolkit here; the SDL side turns its events into these controls.

#include "core/seams.h"
#include "input/buttons.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mr {

// SDL's buttons in SDL's own order, then both halves of each of its six axes.
enum class PadControl {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Misc1,
    Paddle1,
    Paddle2,
    Paddle3,
    Paddle4,
    Touchpad,
    LeftXMinus,
    LeftXPlus,
    LeftYMinus,
    LeftYPlus,
    RightXMinus,
    RightXPlus,
    RightYMinus,
    RightYPlus,
    LeftTriggerMinus,
    LeftTriggerPlus,
    RightTriggerMinus,
    RightTriggerPlus,
};
inline constexpr int kPadButtonCount = 21;
inline constexpr int kPadAxisCount = 6;
inline constexpr int kPadControlCount = kPadButtonCount + 2 * kPadAxisCount;

// SDL's axes in SDL's order. A stick's Y axis is negative upwards; a trigger runs 0..32767.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

constexpr int padIndex(PadControl c) { return static_cast<int>(c); }
constexpr PadControl padButton(int sdlButton) { return static_cast<PadControl>(sdlButton); }
constexpr PadControl padAxisHalf(PadAxis axis, bool positive) {
    return static_cast<PadControl>(kPadButtonCount + 2 * static_cast<int>(axis) +
                                   (positive ? 1 : 0));
}

// SDL's spelling of a button ("a", "dpup", "leftshoulder") or of an axis ("leftx", "lefttrigger").
std::string_view padButtonName(int sdlButton);
std::string_view padAxisName(PadAxis axis);

// The four directions that make diagonals in pairs: the D-pad's and the left stick's.
enum class PadDirection { Up, Down, Left, Right };
std::optional<PadDirection> padDirection(PadControl c);

// The controls a list names: comma-separated names in any case with blanks around them. A button
// name is that button; a trigger's name its pressed half; a stick axis written "+leftx" or
// "-leftx" that half, and written plainly both halves. Unknown names are skipped, and so is the
// Guide button, which stays with the system.
std::vector<PadControl> parsePadList(std::string_view list);

// The list of binding 1..7 when the store holds none.
std::string_view defaultPadList(int number);

// Which button each control drives. A control named in two lists drives the button of the lower
// binding number, as with keys.
class PadMapping final {
  public:
    // Every control unbound.
    PadMapping() = default;
    static PadMapping defaults();
    // Pad1..Pad7 from the store; a value it does not hold gives that binding's default list.
    static PadMapping fromSettings(SettingsStore& settings);

    // Adds the controls of a list to a button; controls already bound keep their button.
    void bind(Button button, std::string_view list);
    std::optional<Button> buttonOf(PadControl c) const {
        return m_buttons[static_cast<std::size_t>(padIndex(c))];
    }

  private:
    std::array<std::optional<Button>, kPadControlCount> m_buttons{};
};

}  // namespace mr
