/*
 * Carries out on a background thread what the lifetime rules decide about an audio backend.
 * Callers and that thread meet in one Shared block under its mutex: played() records a playback
 * and wakes the thread, while run() asks the rules for the next action and performs it with the
 * mutex released. Each outcome goes back into the rules first and to the observer second. Once
 * shutdown() has set stopping, played() does nothing.
 */
#include "sound/audio_device.h"

namespace mr::sound {

namespace {

class SteadyDeviceClock final : public DeviceClock {
  public:
    Clock::time_point now() override { return Clock::now(); }
    void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                   std::optional<Clock::time_point> deadline,
                   const std::function<bool()>& woken) override {
        if (deadline) {
            wake.wait_until(lock, *deadline, woken);
        } else {
            wake.wait(lock, woken);
        }
    }
};

}  // namespace

std::shared_ptr<DeviceClock> steadyDeviceClock() {
    static const auto clock = std::make_shared<SteadyDeviceClock>();
    return clock;
}

AudioDevice::AudioDevice(std::shared_ptr<AudioBackend> backend, std::shared_ptr<VoiceMixer> mixer,
                         LifetimeTimes times, ThreadStarter startThread,
                         std::shared_ptr<DeviceClock> clock)
    : m_shared(std::make_shared<Shared>(std::move(backend), std::move(mixer), times,
                                        clock ? std::move(clock) : steadyDeviceClock())),
      m_startThread(std::move(startThread)) {
    if (!m_startThread) {
        m_startThread = [](std::function<void()> body) { std::thread(std::move(body)).detach(); };
    }
}

AudioDevice::~AudioDevice() { shutdown(); }

void AudioDevice::played() {
    Shared& s = *m_shared;
    {
        std::lock_guard lock(s.mutex);
        if (s.stopping) {
            return;
        }
        if (!s.lifetime.played(s.clock->now())) {
            return;  // the open device plays it; the thread sees it sounding at its next check
        }
        s.poked = true;
        // Started at most once, on the first playback that needs a device. The new thread blocks
        // on the mutex until this block ends, so it sees poked and running already set.
        if (!m_started) {
            m_started = true;
            s.running = true;
            m_startThread([shared = m_shared] { run(shared); });
        }
    }
    s.wake.notify_one();
}

// Returns true at once when no thread was ever started or it has already finished, so the
// destructor may call it again.
bool AudioDevice::shutdown(std::chrono::milliseconds limit) {
    Shared& s = *m_shared;
    std::unique_lock lock(s.mutex);
    s.stopping = true;
    s.wake.notify_one();
    return s.finished.wait_for(lock, limit, [&s] { return !s.running; });
}

bool AudioDevice::isOpen() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->lifetime.isOpen();
}

void AudioDevice::setObserver(Observer observer) {
    std::lock_guard lock(m_shared->mutex);
    m_shared->observer = std::move(observer);
}

// Call without the mutex held, since it locks it. The observer runs on a copy, outside the lock,
// so it can call isOpen() or setObserver() without a deadlock.
void AudioDevice::notify(Shared& s, Event event) {
    Observer observer;
    {
        std::lock_guard lock(s.mutex);
        observer = s.observer;
    }
    if (observer) {
        observer(event);
    }
}

void AudioDevice::run(const std::shared_ptr<Shared>& shared) {
    Shared& s = *shared;
    AudioBackend& backend = *s.backend;
    VoiceMixer& mixer = *s.mixer;
    DeviceClock& clock = *s.clock;
    std::unique_lock lock(s.mutex);
    while (!s.stopping) {
        const auto now = clock.now();
        const bool open = s.lifetime.isOpen();
        lock.unlock();
        const bool sounding = mixer.sounding();
        const bool lost = open && backend.lost();
        lock.lock();
        // A playback that came while the lock was released is already in the lifetime, so next()
        // takes it into account and its poke can be cleared.
        s.poked = false;
        const DeviceLifetime::Action action = s.lifetime.next(now, sounding, lost);
        if (action == DeviceLifetime::Action::Open) {
            lock.unlock();
            // The beeps that wait play once it is open, however long that takes (a waking sink,
            // a slow server): the mixer lets go only of those a newer beep has overtaken.
            const bool ok = backend.open(mixer);
            if (!ok) {
                mixer.stopAll();  // nothing can play them now
            }
            lock.lock();
            s.lifetime.opened(ok, clock.now());
            lock.unlock();
            notify(s, ok ? Event::Opened : Event::OpenFailed);
            lock.lock();
            continue;
        }
        if (action == DeviceLifetime::Action::Close) {
            lock.unlock();
            backend.close();
            // After a quiet close the voices are kept: one started during the close plays when the
            // next pass reopens the device.
            if (lost) {
                mixer.stopAll();
            }
            lock.lock();
            s.lifetime.closed();
            lock.unlock();
            notify(s, lost ? Event::Lost : Event::ClosedQuiet);
            lock.lock();
            continue;
        }
        // With the default times an open device is checked every 500 ms and closes 3000 ms after
        // the last sound. Closed with nothing wanted, there is no deadline.
        clock.waitUntil(lock, s.wake, s.lifetime.wakeAt(), [&s] { return s.stopping || s.poked; });
    }
    // Still open if the stop came during an open or while playing.
    const bool open = s.lifetime.isOpen();
    lock.unlock();
    if (open) {
        backend.close();
    }
    lock.lock();
    s.lifetime.closed();
    s.running = false;
    s.finished.notify_all();
}

}  // namespace mr::sound
