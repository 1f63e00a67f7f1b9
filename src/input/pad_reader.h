#pragma once
// Reads every game controller SDL knows (its own mapping database and SDL_GAMECONTROLLERCONFIG)
// and hands their buttons and axes to a PadRouter. SDL's events are pumped on this thread by a
// timer of the device's kind: about once a frame while a pad is open and the pads act, once a
// second otherwise, just enough to notice a pad plugged in (twice a second, the looks cost the
// idle watch about 13 ms of CPU a minute). SDL stays behind this file: its header does not name
// SDL. A game-controller subsystem that cannot start leaves the reader asleep for good.

#include "core/timer.h"
#include "input/pad_router.h"

#include <memory>

namespace mr {

class PadReader final {
  public:
    // The pace of the pump: with a pad open and acting, and otherwise.
    static constexpr int kReadInterval = 16;
    static constexpr int kSearchInterval = 1000;

    PadReader(TimerDriver& timers, PadRouter& router);
    ~PadReader();
    PadReader(const PadReader&) = delete;
    PadReader& operator=(const PadReader&) = delete;

    // Starts SDL's game-controller subsystem at the next pump, soon after; pads plugged in
    // before are found then.
    void start();
    // Takes what SDL holds now. Called before the router begins or stops acting, so that events
    // from before the change count by the state they came in.
    void pumpNow();
    // The router began or stopped acting: the pump takes the pace for it.
    void actingChanged();

    int padCount() const;
    // False once the game-controller subsystem failed to start.
    bool available() const { return m_state != State::Failed; }
    const Timer& pumpTimer() const { return m_pump; }

  private:
    enum class State { Idle, Running, Failed };
    struct Pads;

    void pump();
    void pace();

    PadRouter& m_router;
    Timer m_pump;
    State m_state = State::Idle;
    std::unique_ptr<Pads> m_pads;
};

}  // namespace mr
