#pragma once
// A clock that only moves when told to. Tests advance it by N milliseconds and every timer that
// falls due in that span fires at its exact virtual time, on this thread, with no sleeping.
//
// Order of firing: by due time; timers due at the same millisecond fire in the order in which
// their counts were started (earliest start first). A handler may start, stop or change any
// timer, itself included; a timer that a handler restarts counts from the handler's moment.

#include "core/timer.h"

#include <cstdint>
#include <map>
#include <vector>

namespace mr {

class VirtualClock final : public TimerDriver {
  public:
    void start(Timer& timer) override;
    void stop(Timer& timer) override;
    void detach(Timer& timer) override;

    // Moves time forward by ms, firing everything due up to and including the new time.
    void advance(std::int64_t ms);
    // Moves time to the next due firing and fires it (and nothing else); false if nothing is due.
    bool fireNext();
    // Milliseconds from now until the next firing, or -1 when no timer runs.
    std::int64_t untilNext() const;

    std::int64_t now() const { return m_now; }

  private:
    struct Entry {
        std::int64_t due;
        std::uint64_t order;
    };
    Timer* earliestDue(std::int64_t limit) const;
    void fire(Timer& timer);

    std::int64_t m_now = 0;
    std::uint64_t m_nextOrder = 0;
    std::map<Timer*, Entry> m_running;
};

}  // namespace mr
