/*
 * Turns each pad's presses, releases and axis moves into presses and releases on the button sink.
 * Axis positions are first reduced to halves, so sticks and triggers go through the same press()
 * and release() as ordinary controls. Each pad keeps two kinds of state: held follows the controls
 * themselves, acting or not, while pressed, diagonal and waiting record what the sink has been
 * given or is about to get. Releases go by those records and not by the mapping, so whatever moves
 * or drops a press must keep them in step with the sink.
 */
#include "input/pad_router.h"

namespace mr {

namespace {

std::size_t slot(PadControl c) { return static_cast<std::size_t>(padIndex(c)); }

}  // namespace

PadRouter::PadRouter(ButtonSink& buttons, PadMapping mapping, TimerDriver& timers)
    : m_buttons(buttons), m_mapping(mapping), m_timers(timers) {}

PadRouter::~PadRouter() = default;

PadRouter::PadState& PadRouter::padState(int pad) {
    PadState& state = m_pads[pad];
    if (!state.wait) {
        state.wait = std::make_unique<Timer>(m_timers, "Pad_Diagonal_Wait");
        state.wait->setInterval(kDiagonalWait);
        // The handler keeps a reference into m_pads. That holds because a std::map never moves its
        // elements, and the timer is destroyed together with the state it refers to.
        state.wait->setHandler([this, &state] { endWait(state, true); });
    }
    return state;
}

std::optional<Button> PadRouter::diagonalOf(const PadState& pad) const {
    // Collected by direction and not by control, so D-pad up with stick left makes a pair. With up
    // held on both, letting one go leaves the pair whole.
    std::array<bool, 4> held{};  // by PadDirection
    for (int i = 0; i < kPadControlCount; ++i) {
        if (pad.held[static_cast<std::size_t>(i)]) {
            if (const auto direction = padDirection(static_cast<PadControl>(i))) {
                held[static_cast<std::size_t>(*direction)] = true;
            }
        }
    }
    const bool up = held[static_cast<std::size_t>(PadDirection::Up)];
    const bool down = held[static_cast<std::size_t>(PadDirection::Down)];
    const bool left = held[static_cast<std::size_t>(PadDirection::Left)];
    const bool right = held[static_cast<std::size_t>(PadDirection::Right)];
    // In the arrow keys' order, so three directions at once resolve the same way.
    if (up && left) {
        // Up, left and right together end here as NW, since this pair is tested first.
        return Button::NW;
    }
    if (up && right) {
        return Button::NE;
    }
    if (down && left) {
        return Button::SW;
    }
    if (down && right) {
        return Button::SE;
    }
    return std::nullopt;
}

void PadRouter::pressOwn(PadState& pad, PadControl c) {
    if (const auto button = m_mapping.buttonOf(c)) {
        // An unbound control leaves its slot empty, which tells release() that there is nothing to
        // let go.
        pad.pressed[slot(c)] = button;
        m_buttons.press(*button);
    }
}

void PadRouter::endWait(PadState& pad, bool press) {
    if (!pad.waiting) {
        return;
    }
    // Copied out because the reset on the next line empties the optional.
    const PadControl c = *pad.waiting;
    pad.waiting.reset();
    // Stops the timer whether it fired or was cut short, so one wait ends once.
    pad.wait->setEnabled(false);
    if (press) {
        pressOwn(pad, c);
    }
}

void PadRouter::takeDiagonal(PadState& pad, Button post) {
    // The direction still waiting never presses its own button.
    endWait(pad, false);
    if (pad.diagonal) {
        m_buttons.release(*pad.diagonal);
        pad.diagonal.reset();
    }
    // A single direction that already holds this very post hands it over as it is.
    bool held = false;
    for (int i = 0; i < kPadControlCount; ++i) {
        auto& pressed = pad.pressed[static_cast<std::size_t>(i)];
        if (!pressed || !padDirection(static_cast<PadControl>(i))) {
            continue;
        }
        // If up is bound to NW and already pressed, adding left keeps that press and only moves
        // its record to diagonal. A second direction holding the same post is released, leaving
        // one press for one later release.
        if (*pressed == post && !held) {
            held = true;
        } else {
            m_buttons.release(*pressed);
        }
        pressed.reset();
    }
    pad.diagonal = post;
    if (!held) {
        m_buttons.press(post);
    }
}

void PadRouter::press(int pad, PadControl c) {
    PadState& state = padState(pad);
    if (state.held[slot(c)]) {
        return;
    }
    // Recorded before the active check, so that controls are still followed while the pads do not
    // act.
    state.held.set(slot(c));
    if (!m_active) {
        return;
    }
    if (padDirection(c)) {
        if (const auto post = diagonalOf(state)) {
            // A third direction that resolves to the same post changes nothing: right added to up
            // and left stays NW.
            if (state.diagonal != post) {
                takeDiagonal(state, *post);
            }
            return;
        }
        // An unbound direction starts no wait, yet it stays in held and can complete a diagonal.
        if (m_mapping.buttonOf(c)) {
            // Presses keep their order: one that waited goes first.
            endWait(state, true);
            state.waiting = c;
            state.wait->setEnabled(true);
        }
        return;
    }
    endWait(state, true);
    pressOwn(state, c);
}

void PadRouter::release(int pad, PadControl c) {
    const auto it = m_pads.find(pad);
    if (it == m_pads.end() || !it->second.held[slot(c)]) {
        return;
    }
    PadState& state = it->second;
    // A tap shorter than the wait still presses before it releases.
    endWait(state, true);
    state.held.reset(slot(c));
    // Empty when the control is unbound, was pressed while not acting, or gave its press up to a
    // diagonal.
    if (const auto button = state.pressed[slot(c)]) {
        state.pressed[slot(c)].reset();
        m_buttons.release(*button);
    }
    // The pair is broken: its post is released, and the direction left held presses nothing.
    if (state.diagonal && padDirection(c) && diagonalOf(state) != state.diagonal) {
        const Button post = *state.diagonal;
        state.diagonal.reset();
        m_buttons.release(post);
    }
}

void PadRouter::moveAxis(int pad, PadAxis axis, int value) {
    int& half = padState(pad).axisHalf[static_cast<std::size_t>(axis)];
    int next = half;
    // Between the two thresholds the half stays as it was: 17000 presses the positive half, 13000
    // keeps it, 12000 lets it go.
    if (value > kPressPast) {
        next = 1;
    } else if (value < -kPressPast) {
        next = -1;
    } else if ((half > 0 && value < kReleaseUnder) || (half < 0 && value > -kReleaseUnder)) {
        next = 0;
    }
    if (next == half) {
        return;
    }
    const int before = half;
    half = next;
    // The old half goes before the new one comes, so a jump from 17000 to -17000 never has both
    // halves of the axis held.
    if (before != 0) {
        release(pad, padAxisHalf(axis, before > 0));
    }
    if (next != 0) {
        press(pad, padAxisHalf(axis, next > 0));
    }
}

void PadRouter::releaseAll(PadState& pad) {
    // A waiting direction is dropped, as nothing was pressed for it yet. held and axisHalf are
    // left alone because the controls may still be down.
    endWait(pad, false);
    if (pad.diagonal) {
        const Button post = *pad.diagonal;
        pad.diagonal.reset();
        m_buttons.release(post);
    }
    for (auto& pressed : pad.pressed) {
        if (pressed) {
            const Button button = *pressed;
            pressed.reset();
            m_buttons.release(button);
        }
    }
}

void PadRouter::removePad(int pad) {
    const auto it = m_pads.find(pad);
    if (it == m_pads.end()) {
        return;
    }
    // Must come before the erase, which discards the records of what to release.
    releaseAll(it->second);
    m_pads.erase(it);
}

void PadRouter::setActive(bool active) {
    if (active == m_active) {
        return;
    }
    m_active = active;
    if (!m_active) {
        for (auto& [number, state] : m_pads) {
            releaseAll(state);
        }
    }
}

}  // namespace mr
