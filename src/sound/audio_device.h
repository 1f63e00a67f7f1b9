#pragma once
// The audio device's life on a thread of its own: opened for the first playback, closed after a
// quiet spell, reopened quietly after it was lost. Opening and closing a device can take from a
// fraction of a millisecond to a sound server's time-out, so the user-interface thread never
// waits for either: play() only records the wish and returns.

#include "sound/device_lifetime.h"
#include "sound/voice_mixer.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace mr::sound {

// The platform's audio output: pulls frames from the mixer while open.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Opens the output and starts pulling frames from mixer; false when none can be had now.
    virtual bool open(VoiceMixer& mixer) = 0;
    virtual void close() = 0;
    // The open output has gone away (its sound server stopped, the device was unplugged).
    virtual bool lost() = 0;
};

// The time the device's thread goes by: the steady clock in the program; tests drive one of
// their own, so the thread's every decision follows the time they give.
class DeviceClock {
  public:
    using Clock = DeviceLifetime::Clock;
    virtual ~DeviceClock() = default;
    virtual Clock::time_point now() = 0;
    // Waits on wake, with lock held, until woken() holds or the deadline (when there is one)
    // has come by this clock.
    virtual void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                           std::optional<Clock::time_point> deadline,
                           const std::function<bool()>& woken) = 0;
};

// The steady clock, shared by every device that is given no clock of its own.
std::shared_ptr<DeviceClock> steadyDeviceClock();

class AudioDevice {
  public:
    enum class Event { Opened, OpenFailed, ClosedQuiet, Lost };
    using Observer = std::function<void(Event)>;
    // Starts the device's thread, detached; the platform may want threads of its own making.
    using ThreadStarter = std::function<void(std::function<void()>)>;

    // The thread keeps its own share of the output, the mixer and the clock: a thread stuck in
    // an open that never returns is let go at shutdown instead of holding up the program's end.
    AudioDevice(std::shared_ptr<AudioBackend> backend, std::shared_ptr<VoiceMixer> mixer,
                LifetimeTimes times = {}, ThreadStarter startThread = {},
                std::shared_ptr<DeviceClock> clock = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // A playback was started in the mixer: make sure a device plays it.
    void played();
    // Stops the thread and closes the device. False when the thread did not finish within the
    // limit (stuck inside the platform's open or close); it is then left to end by itself.
    bool shutdown(std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

    bool isOpen() const;
    // Called on the device's thread after each change (tests wait on it).
    void setObserver(Observer observer);

  private:
    // Everything the thread touches, shared with it.
    struct Shared {
        Shared(std::shared_ptr<AudioBackend> b, std::shared_ptr<VoiceMixer> m, LifetimeTimes t,
               std::shared_ptr<DeviceClock> c)
            : backend(std::move(b)), mixer(std::move(m)), clock(std::move(c)), lifetime(t) {}
        std::shared_ptr<AudioBackend> backend;
        std::shared_ptr<VoiceMixer> mixer;
        std::shared_ptr<DeviceClock> clock;
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable finished;
        DeviceLifetime lifetime;
        Observer observer;
        bool stopping = false;
        bool poked = false;
        bool running = false;
    };
    static void run(const std::shared_ptr<Shared>& shared);
    static void notify(Shared& shared, Event event);

    std::shared_ptr<Shared> m_shared;
    ThreadStarter m_startThread;
    bool m_started = false;
};

}  // namespace mr::sound
