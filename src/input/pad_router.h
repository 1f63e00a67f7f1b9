#pragma once
// What the pads' controls do to the seven buttons. A control's press presses the button it is
// bound to and its release releases it. Two directions held together on one pad (the D-pad and
// the left stick alike) press their diagonal post instead, as the arrow keys do in pairs, and
// take over from a single direction pressed before. A single direction waits a moment before it
// presses its own button, so that a thumb rolling onto a diagonal reaches the diagonal's post
// rather than the first direction's, which the device's short move lock would then keep. Every
// press gets exactly one release: at the control's release, when its pad goes away, or when the
// pads stop acting; a control still held when they act again presses nothing until pressed anew.
// Pads are told apart by a number.

#include "core/timer.h"
#include "input/buttons.h"
#include "input/pad_mapping.h"

#include <array>
#include <bitset>
#include <map>
#include <memory>
#include <optional>

namespace mr {

class PadRouter final {
  public:
    // An axis half counts as pressed past half its travel, and as released again once back
    // under three eighths, so a thumb resting near the middle does not press and release.
    static constexpr int kPressPast = 16384;
    static constexpr int kReleaseUnder = 12288;
    // How long a single direction waits for a second one to make a diagonal, in milliseconds.
    static constexpr int kDiagonalWait = 40;

    PadRouter(ButtonSink& buttons, PadMapping mapping, TimerDriver& timers);
    ~PadRouter();
    PadRouter(const PadRouter&) = delete;
    PadRouter& operator=(const PadRouter&) = delete;

    void press(int pad, PadControl c);
    void release(int pad, PadControl c);
    // An axis at its new position, -32768..32767 (a trigger 0..32767).
    void moveAxis(int pad, PadAxis axis, int value);
    // The pad is gone: whatever it held is released.
    void removePad(int pad);

    // While not acting, controls are followed but press nothing; stopping releases every press.
    void setActive(bool active);
    bool active() const { return m_active; }

  private:
    struct PadState {
        std::bitset<kPadControlCount> held;
        // The button each held control's press pressed, if any.
        std::array<std::optional<Button>, kPadControlCount> pressed{};
        // The post a pair of directions pressed.
        std::optional<Button> diagonal;
        // -1, 0 or +1 for each axis: which half is pressed.
        std::array<int, kPadAxisCount> axisHalf{};
        // A single direction waiting to press its own button, and the wait's timer.
        std::optional<PadControl> waiting;
        std::unique_ptr<Timer> wait;
    };

    PadState& padState(int pad);
    std::optional<Button> diagonalOf(const PadState& pad) const;
    void takeDiagonal(PadState& pad, Button post);
    void pressOwn(PadState& pad, PadControl c);
    // The waiting direction presses now, or is dropped unpressed.
    void endWait(PadState& pad, bool press);
    void releaseAll(PadState& pad);

    ButtonSink& m_buttons;
    const PadMapping m_mapping;
    TimerDriver& m_timers;
    std::map<int, PadState> m_pads;
    bool m_active = true;
};

}  // namespace mr
