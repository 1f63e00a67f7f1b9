#pragma once
// When the audio device should be open. It opens for the first playback, stays open while
// sounds come, closes after a quiet spell so an idle program is never woken by it, and after a
// failed open or a lost device (a sound server that stopped) tries again at most every retry
// interval, for as long as playbacks keep asking for it. Every playback gets at least one
// attempt, however late the device's thread comes to it; one that comes while the device is
// closing opens it again right after. Times are given by the caller, so the rules run the same
// on a test's clock.

#include <chrono>
#include <optional>

namespace mr::sound {

struct LifetimeTimes {
    using ms = std::chrono::milliseconds;
    ms quietClose{3000};  // open and silent this long: close
    ms retry{2000};       // between two attempts to open
    ms lossCheck{500};    // how often an open device is asked whether it is still there
};

class DeviceLifetime {
  public:
    using Clock = std::chrono::steady_clock;
    enum class Action { None, Open, Close };

    explicit DeviceLifetime(LifetimeTimes times = {}) : m_times(times) {}

    // A playback was started. True when the device's thread must see to it (no device takes it
    // up as things stand).
    bool played(Clock::time_point now);
    // What to do now, given whether voices still sound and whether the open device is lost.
    Action next(Clock::time_point now, bool sounding, bool lost);
    // The outcome of an Open, or that a Close is done. Playbacks that came while it closed
    // want the device again.
    void opened(bool ok, Clock::time_point now);
    void closed();
    // When next() should be asked again; nullopt: only when something is played.
    std::optional<Clock::time_point> wakeAt() const;

    bool isOpen() const { return m_open; }
    // A playback came that no device has taken up yet.
    bool wanted() const { return m_wanted; }

  private:
    // An attempt to open was made after the last playback (or the device was lost after it).
    bool answered() const;

    LifetimeTimes m_times;
    bool m_open = false;
    // A Close was asked for and is not done yet: the device no longer takes new playbacks.
    bool m_closing = false;
    bool m_wanted = false;
    Clock::time_point m_lastSound{};
    std::optional<Clock::time_point> m_lastAttempt;
    Clock::time_point m_lastCheck{};
};

}  // namespace mr::sound
