/*
 * Keeps a timer's interval and enabled flag, and tells its driver to start or stop counting only
 * when one of them really changes.
 */
#include "core/timer.h"

namespace mr {

Timer::Timer(TimerDriver& driver, std::string name) : m_driver(driver), m_name(std::move(name)) {}

Timer::~Timer() { m_driver.detach(*this); }

void Timer::setInterval(int ms) {
    if (ms == m_interval) {
        return;
    }
    m_interval = ms;
    // A disabled timer just stores the interval; the driver reads it once the timer is enabled.
    if (m_enabled) {
        restart();
    }
}

void Timer::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    if (m_enabled) {
        restart();
    } else {
        ++m_restarts;
        m_driver.stop(*this);
    }
}

void Timer::restart() {
    ++m_restarts;
    m_driver.start(*this);
}

void Timer::fire() {
    if (m_enabled && m_handler) {
        m_handler();
    }
}

}  // namespace mr
