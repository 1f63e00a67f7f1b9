#include "sound/audio_device.h"

namespace mr::sound {

AudioDevice::AudioDevice(std::shared_ptr<AudioBackend> backend, std::shared_ptr<VoiceMixer> mixer,
                         LifetimeTimes times, ThreadStarter startThread)
    : m_shared(std::make_shared<Shared>(std::move(backend), std::move(mixer), times)),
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
        s.lifetime.played(DeviceLifetime::Clock::now());
        if (s.lifetime.isOpen()) {
            return;  // the thread sees the sounding voices at its next check
        }
        s.poked = true;
        if (!m_started) {
            m_started = true;
            s.running = true;
            m_startThread([shared = m_shared] { run(shared); });
        }
    }
    s.wake.notify_one();
}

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
    std::unique_lock lock(s.mutex);
    while (!s.stopping) {
        const auto now = DeviceLifetime::Clock::now();
        const bool open = s.lifetime.isOpen();
        lock.unlock();
        const bool sounding = mixer.sounding();
        const bool lost = open && backend.lost();
        lock.lock();
        s.poked = false;
        const DeviceLifetime::Action action = s.lifetime.next(now, sounding, lost);
        if (action == DeviceLifetime::Action::Open) {
            lock.unlock();
            // A beep that waited too long for a device (a slow server, a retry) is dropped, not
            // played late; the device still opens, for the next one.
            mixer.dropWaitingSince(DeviceLifetime::Clock::now() - s.times.staleBeep);
            const bool ok = backend.open(mixer);
            if (!ok) {
                mixer.stopAll();  // nothing can play them now
            }
            lock.lock();
            s.lifetime.opened(ok, DeviceLifetime::Clock::now());
            lock.unlock();
            notify(s, ok ? Event::Opened : Event::OpenFailed);
            lock.lock();
            continue;
        }
        if (action == DeviceLifetime::Action::Close) {
            lock.unlock();
            backend.close();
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
        const auto wake = s.lifetime.wakeAt();
        const auto woken = [&s] { return s.stopping || s.poked; };
        if (wake) {
            s.wake.wait_until(lock, *wake, woken);
        } else {
            s.wake.wait(lock, woken);
        }
    }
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
