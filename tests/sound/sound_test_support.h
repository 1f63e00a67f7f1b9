#pragma once
// Helpers for the sound tests: a scratch working directory with a Sound folder of our own beeps,
// environment variables set for one test, a failure reporter that records, a sound library
// that records every call, and witnesses of the audio thread (frames mixed, device events) that
// a test waits on instead of the clock.

#include "fakes.h"
#include "sound/audio_device.h"
#include "sound/sdl_sound_library.h"
#include "sound/sound_failure.h"
#include "sound/sound_library.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mr::test {

// Sets (or with nullopt unsets) an environment variable and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// A fresh directory that is the working directory while the object lives.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

    // Writes Sound/<name> for the six samples, leaving out the names in skip. Each is a tone
    // of the given length.
    void writeSoundFolder(const std::set<std::string>& skip = {}, int milliseconds = 60);
    void writeFile(const std::string& relative, const std::vector<std::uint8_t>& bytes);

  private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
};

class RecordingReporter final : public sound::SoundFailureReporter {
  public:
    explicit RecordingReporter(const MemorySettings& settings) : m_settings(settings) {}
    void showError(std::string_view title, std::string_view text) override {
        messages.push_back({std::string(title), std::string(text)});
        writesBeforeMessage = m_settings.writes.size();
    }
    void endApplication() override {
        ++endRequests;
        writesBeforeEnd = m_settings.writes.size();
    }

    struct Message {
        std::string title;
        std::string text;
    };
    std::vector<Message> messages;
    int endRequests = 0;
    std::size_t writesBeforeMessage = 0;
    std::size_t writesBeforeEnd = 0;

  private:
    const MemorySettings& m_settings;
};

// Records each call as text ("init 22050 64", "load Sound/Got.wav", "play 2" ...). Loading hands
// out ids 1, 2, ... except for the paths in missing, which come back empty.
class RecordingLibrary final : public sound::SoundLibrary {
  public:
    void setOutput(sound::OutputType type) override;
    void init(int mixRate, int maxChannels) override;
    sound::SampleHandle loadSample(const std::string& path) override;
    void playSound(sound::SampleHandle sample) override;
    void stopAllSounds() override;
    void freeSample(sound::SampleHandle sample) override;
    void close() override;

    std::set<std::string> missing;
    std::vector<std::string> calls;

  private:
    int m_nextId = 1;
};

// Frames the mixer has written so far, counted on the audio thread.
class MixProgress {
  public:
    sound::VoiceMixer::MixObserver observer();
    // Waits until the mixer has written the given number of frames (and says how many it had).
    std::size_t waitFor(std::size_t wanted);
    // Waits until a mix left no voice sounding.
    void waitUntilSilent(const sound::SdlSoundLibrary& library);
    std::size_t now();

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_frames = 0;
};

// The audio device's events, in order.
class DeviceEvents {
  public:
    sound::AudioDevice::Observer observer();
    // Waits until `event` has happened `count` times in all; false after a generous limit.
    bool waitFor(sound::AudioDevice::Event event, int count = 1,
                 std::chrono::milliseconds limit = std::chrono::seconds(30));
    int count(sound::AudioDevice::Event event);

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<sound::AudioDevice::Event> m_events;
};

// A clock for the device's thread that stands still until the test moves it: the thread's waits
// end when the test's time reaches them, never by the wall clock.
class SteppedClock final : public sound::DeviceClock {
  public:
    Clock::time_point now() override;
    void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                   std::optional<Clock::time_point> deadline,
                   const std::function<bool()>& woken) override;
    // Moves the clock on and wakes whoever waits on it.
    void advance(std::chrono::milliseconds by);

  private:
    std::mutex m_mutex;
    Clock::time_point m_now{};
    // The device thread's lock and condition while it waits, to be woken when time moves.
    std::mutex* m_waiterMutex = nullptr;
    std::condition_variable* m_waiter = nullptr;
};

// The six sample file names in load order.
const std::vector<std::string>& sampleNames();

}  // namespace mr::test
