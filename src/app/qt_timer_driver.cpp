/*
 * A QTimer is made on a timer's first start and then reused until detach destroys it.
 */
#include "app/qt_timer_driver.h"

#include <algorithm>

namespace mr {

QtTimerDriver::QtTimerDriver(QObject* parent) : QObject(parent) {}

QtTimerDriver::~QtTimerDriver() = default;

QTimer& QtTimerDriver::qtTimerFor(Timer& timer) {
    auto& slot = m_timers[&timer];
    if (!slot) {
        slot = std::make_unique<QTimer>();
        slot->setTimerType(Qt::PreciseTimer);
        // The lambda keeps a reference to the Timer, so detach has to run before that Timer is
        // destroyed.
        QObject::connect(slot.get(), &QTimer::timeout, this, [&timer] { timer.fire(); });
    }
    return *slot;
}

void QtTimerDriver::start(Timer& timer) {
    // QTimer::start restarts the count, which is exactly what mr::Timer asks for here.
    qtTimerFor(timer).start(std::max(timer.interval(), 1));
}

// A timer never started has no entry, and none is made here.
void QtTimerDriver::stop(Timer& timer) {
    if (auto it = m_timers.find(&timer); it != m_timers.end()) {
        it->second->stop();
    }
}

void QtTimerDriver::detach(Timer& timer) { m_timers.erase(&timer); }

}  // namespace mr
