#include "sound/device_lifetime.h"

#include <algorithm>

namespace mr::sound {

bool DeviceLifetime::played(Clock::time_point now) {
    m_lastSound = now;
    if (!m_open || m_closing) {
        m_wanted = true;
    }
    return m_wanted;
}

DeviceLifetime::Action DeviceLifetime::next(Clock::time_point now, bool sounding, bool lost) {
    if (m_open) {
        m_lastCheck = now;
        if (lost) {
            // The next attempt waits a retry interval: the server is still on its way back.
            m_lastAttempt = now;
            m_wanted = sounding || now - m_lastSound < m_times.quietClose;
            m_closing = true;
            return Action::Close;
        }
        if (sounding) {
            m_lastSound = now;
        }
        if (now - m_lastSound < m_times.quietClose) {
            return Action::None;
        }
        m_closing = true;
        return Action::Close;
    }
    if (!m_wanted) {
        return Action::None;
    }
    // Nothing played for a quiet spell since the last attempt: stop asking for a device until
    // the next playback. A playback no attempt has answered yet still gets one, however late
    // this comes (a busy machine, a thread started late): its own beep may be too old to play
    // by then, but the next one finds the device open.
    if (answered() && now - m_lastSound >= m_times.quietClose) {
        m_wanted = false;
        return Action::None;
    }
    if (m_lastAttempt && now - *m_lastAttempt < m_times.retry) {
        return Action::None;
    }
    return Action::Open;
}

void DeviceLifetime::opened(bool ok, Clock::time_point now) {
    m_open = ok;
    m_lastCheck = now;
    if (ok) {
        // Only failures space the attempts out: after a quiet close the next beep opens at once.
        m_lastAttempt.reset();
        m_wanted = false;
        m_lastSound = std::max(m_lastSound, now);
    } else {
        m_lastAttempt = now;
    }
}

void DeviceLifetime::closed() {
    m_open = false;
    m_closing = false;
}

std::optional<DeviceLifetime::Clock::time_point> DeviceLifetime::wakeAt() const {
    if (m_open) {
        return std::min(m_lastCheck + m_times.lossCheck, m_lastSound + m_times.quietClose);
    }
    if (!m_wanted) {
        return std::nullopt;
    }
    if (!m_lastAttempt) {
        return m_lastSound;
    }
    const Clock::time_point retryAt = *m_lastAttempt + m_times.retry;
    return answered() ? std::min(retryAt, m_lastSound + m_times.quietClose) : retryAt;
}

bool DeviceLifetime::answered() const { return m_lastAttempt && *m_lastAttempt >= m_lastSound; }

}  // namespace mr::sound
