/*
 * Keeps the running timers in a map with their due time and start order, and moves virtual time
 * from one firing to the next. Both advance and fireNext pick a timer with earliestDue and run it
 * through fire, which also books its next turn.
 */
#include "core/virtual_clock.h"

#include <algorithm>

namespace mr {

void VirtualClock::start(Timer& timer) {
    // At least 1 ms, since a timer due again at the present moment would keep advance looping
    // forever.
    m_running[&timer] = Entry{m_now + std::max(timer.interval(), 1), m_nextOrder++};
}

void VirtualClock::stop(Timer& timer) { m_running.erase(&timer); }

void VirtualClock::detach(Timer& timer) { m_running.erase(&timer); }

Timer* VirtualClock::earliestDue(std::int64_t limit) const {
    Timer* best = nullptr;
    Entry bestEntry{};
    for (const auto& [timer, entry] : m_running) {
        if (entry.due > limit) {
            continue;
        }
        if (!best || entry.due < bestEntry.due ||
            (entry.due == bestEntry.due && entry.order < bestEntry.order)) {
            best = timer;
            bestEntry = entry;
        }
    }
    return best;
}

void VirtualClock::fire(Timer& timer) {
    // Time moves before the handler runs, so a timer started in the handler counts from this
    // firing.
    m_now = m_running.at(&timer).due;
    const auto restartsBefore = timer.restarts();
    timer.fire();
    // A periodic timer counts its next interval from this firing, unless the handler restarted
    // or stopped it, which already decided its next due time.
    if (timer.restarts() == restartsBefore) {
        auto it = m_running.find(&timer);
        if (it != m_running.end()) {
            it->second = Entry{m_now + std::max(timer.interval(), 1), m_nextOrder++};
        }
    }
}

void VirtualClock::advance(std::int64_t ms) {
    const std::int64_t target = m_now + ms;
    // The search is repeated after each firing, so timers started by handlers within the span fire
    // too. With an interval of 10, advance(25) from 0 fires at 10 and 20 and ends at 25.
    while (Timer* timer = earliestDue(target)) {
        fire(*timer);
    }
    m_now = target;
}

bool VirtualClock::fireNext() {
    Timer* timer = earliestDue(INT64_MAX);
    if (!timer) {
        return false;
    }
    fire(*timer);
    return true;
}

std::int64_t VirtualClock::untilNext() const {
    const Timer* timer = earliestDue(INT64_MAX);
    return timer ? m_running.at(const_cast<Timer*>(timer)).due - m_now : -1;
}

}  // namespace mr
