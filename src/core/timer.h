#pragma once
// A device timer: an interval in milliseconds and an enabled flag. Changing either restarts the
// count from that moment; setting the value it already has changes nothing. The counting itself
// is done by a TimerDriver, so the same device runs on Qt in the program and on a virtual clock
// in tests.

#include <functional>
#include <string>

namespace mr {

class Timer;

// The seam between timers and whatever counts time for them.
class TimerDriver {
  public:
    virtual ~TimerDriver() = default;
    // The timer's count starts now: it is due one interval from now, and every interval after.
    virtual void start(Timer& timer) = 0;
    virtual void stop(Timer& timer) = 0;
    // The timer is going away; forget it.
    virtual void detach(Timer& timer) = 0;
};

class Timer final {
  public:
    Timer(TimerDriver& driver, std::string name);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    void setInterval(int ms);
    void setEnabled(bool enabled);

    int interval() const { return m_interval; }
    bool enabled() const { return m_enabled; }
    const std::string& name() const { return m_name; }

    // Called by the driver when the timer is due.
    void fire();

    // Counts every (re)start, so a driver can tell whether a handler restarted the timer.
    unsigned long long restarts() const { return m_restarts; }

  private:
    void restart();

    TimerDriver& m_driver;
    std::string m_name;
    std::function<void()> m_handler;
    int m_interval = 1;
    bool m_enabled = false;
    unsigned long long m_restarts = 0;
};

}  // namespace mr
