// The audio device's thread with a fake output: it opens for the first playback only, never
// makes the caller wait for an open, closes after a quiet spell, and after a loss opens again
// for the next playbacks. Short times stand in for the program's seconds; every wait is on an
// event of the thread, never on the clock, and no check counts on how soon the thread runs.

#include "sound/audio_device.h"

#include "sound_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace mr::test {
namespace {

using namespace std::chrono_literals;
using sound::AudioDevice;
using Event = AudioDevice::Event;

// An output that opens when told to, can be held inside open(), and can be made to vanish.
class FakeBackend final : public sound::AudioBackend {
  public:
    bool open(sound::VoiceMixer& mixer) override {
        std::unique_lock lock(m_mutex);
        ++opens;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_holdOpen; });
        m_mixer = &mixer;
        m_isOpen = available;
        m_lost = false;
        return m_isOpen;
    }
    void close() override {
        std::lock_guard lock(m_mutex);
        ++closes;
        m_isOpen = false;
    }
    bool lost() override {
        std::lock_guard lock(m_mutex);
        return m_lost;
    }

    void holdOpen(bool hold) {
        {
            std::lock_guard lock(m_mutex);
            m_holdOpen = hold;
        }
        m_changed.notify_all();
    }
    // Waits until the device's thread is inside open().
    void waitForOpenCall() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return opens > 0; });
    }
    void vanish() {
        std::lock_guard lock(m_mutex);
        m_lost = true;
        available = false;
    }
    // What the device would pull from the mixer now.
    void pull(int frames) {
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
        m_mixer->mix(out.data(), frames);
    }

    std::atomic<bool> available{true};
    std::atomic<int> opens{0};
    std::atomic<int> closes{0};

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holdOpen = false;
    bool m_isOpen = false;
    bool m_lost = false;
    sound::VoiceMixer* m_mixer = nullptr;
};

class DeviceThread : public ::testing::Test {
  protected:
    void play(int frames = 100) {
        mixer.start(std::make_shared<const sound::Pcm>(static_cast<std::size_t>(frames) * 2, 1));
        device.played();
    }

    std::shared_ptr<FakeBackend> output = std::make_shared<FakeBackend>();
    FakeBackend& backend = *output;
    std::shared_ptr<sound::VoiceMixer> shared = std::make_shared<sound::VoiceMixer>(64);
    sound::VoiceMixer& mixer = *shared;
    // Quiet close 60 ms, retry 40 ms, loss check 10 ms.
    AudioDevice device{output, shared, sound::LifetimeTimes{60ms, 40ms, 10ms}};
    DeviceEvents events;
    void SetUp() override { device.setObserver(events.observer()); }
};

TEST_F(DeviceThread, NoPlaybackNoDevice) {
    device.shutdown();
    EXPECT_EQ(backend.opens, 0);
    EXPECT_EQ(backend.closes, 0);
}

TEST_F(DeviceThread, PlayReturnsWhileTheOpenIsStillGoingOn) {
    backend.holdOpen(true);
    play();
    play();  // a second playback while the first open waits: no second open
    EXPECT_FALSE(device.isOpen());
    backend.holdOpen(false);
    ASSERT_TRUE(events.waitFor(Event::Opened));
    EXPECT_TRUE(device.isOpen());
    EXPECT_EQ(backend.opens, 1);
    EXPECT_EQ(mixer.voiceCount(), 2) << "both playbacks wait for the device";
}

TEST_F(DeviceThread, AQuietSpellClosesAndTheNextPlaybackOpensAgain) {
    play();
    ASSERT_TRUE(events.waitFor(Event::Opened));
    backend.pull(100);  // the beep plays out
    ASSERT_TRUE(events.waitFor(Event::ClosedQuiet));
    EXPECT_FALSE(device.isOpen());
    play();
    ASSERT_TRUE(events.waitFor(Event::Opened, 2));
    EXPECT_EQ(backend.opens, 2);
    device.shutdown();
    EXPECT_EQ(backend.closes, 2);
}

TEST_F(DeviceThread, ALostDeviceIsReopenedForLaterPlaybacks) {
    play(1000000);
    ASSERT_TRUE(events.waitFor(Event::Opened));
    backend.vanish();
    ASSERT_TRUE(events.waitFor(Event::Lost));
    EXPECT_EQ(mixer.voiceCount(), 0) << "the lost device's beeps end with it";
    // While the server is away, attempts fail; playbacks keep asking.
    play();
    ASSERT_TRUE(events.waitFor(Event::OpenFailed));
    EXPECT_FALSE(device.isOpen());
    // Back again: the next playback brings the device back within a retry interval.
    backend.available = true;
    play();
    EXPECT_TRUE(events.waitFor(Event::Opened, 2));
}

TEST_F(DeviceThread, AnOpenThatNeverReturnsDoesNotHoldUpTheEnd) {
    backend.holdOpen(true);
    play();
    backend.waitForOpenCall();
    EXPECT_FALSE(device.shutdown(50ms));
    // Let go, the thread still finishes by itself once the platform returns.
    backend.holdOpen(false);
    EXPECT_TRUE(device.shutdown());
    EXPECT_EQ(backend.closes, 1);
}

TEST_F(DeviceThread, ShutdownClosesAnOpenDevice) {
    play(1000000);
    ASSERT_TRUE(events.waitFor(Event::Opened));
    device.shutdown();
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(backend.closes, 1);
    play();  // after shutdown: nothing opens
    EXPECT_EQ(backend.opens, 1);
}

}  // namespace
}  // namespace mr::test
