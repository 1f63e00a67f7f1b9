/*
 * Holds the scaffolding that lets the sound tests run apart from the user's environment, files and
 * clock. ScopedEnv and ScratchDir change state of the whole process in their constructors and put
 * it back in their destructors, so nested ones must end in reverse order. MixProgress and
 * DeviceEvents hand out callbacks that update a record under a mutex and wake a waiting test.
 * SteppedClock shares its time between the test and the thread that waits on it.
 */
#include "sound_test_support.h"

#include "beeps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>

namespace mr::test {

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : m_name(std::move(name)) {
    // The old value is copied before the change, because setenv may invalidate the pointer that
    // getenv returned. If the variable was not set, m_old stays empty and the destructor unsets it
    // again.
    if (const char* old = std::getenv(m_name.c_str())) {
        m_old = old;
    }
    if (value) {
        ::setenv(m_name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(m_name.c_str());
    }
}

ScopedEnv::~ScopedEnv() {
    if (m_old) {
        ::setenv(m_name.c_str(), m_old->c_str(), 1);
    } else {
        ::unsetenv(m_name.c_str());
    }
}

// The previous directory is saved in the initializer list, before the body moves the process into
// the new one.
ScratchDir::ScratchDir() : m_previous(std::filesystem::current_path()) {
    std::random_device seed;
    m_path = std::filesystem::temp_directory_path() /
             ("mr-sound-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(m_path / "Sound");
    std::filesystem::current_path(m_path);
}

ScratchDir::~ScratchDir() {
    // Steps out of the directory before deleting it. A failed removal goes into the error code
    // instead of throwing from a destructor.
    std::filesystem::current_path(m_previous);
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void ScratchDir::writeSoundFolder(const std::set<std::string>& skip, int milliseconds) {
    double hz = 1000;
    for (const std::string& name : sampleNames()) {
        // Raised before the skip check, so a file's tone does not depend on which others are left
        // out: Gameover.wav gets 1250 Hz, Got.wav 1500 and Movedown.wav 2500.
        hz += 250;  // a different tone in each file
        if (!skip.contains(name)) {
            beeps::writeWaveFile((m_path / "Sound" / name).string(),
                                 beeps::renderTune({{hz, milliseconds}}));
        }
    }
}

void ScratchDir::writeFile(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(m_path / relative, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void RecordingLibrary::setOutput(sound::OutputType type) {
    calls.push_back("output " + std::to_string(static_cast<int>(type)));
}

void RecordingLibrary::init(int mixRate, int maxChannels) {
    calls.push_back("init " + std::to_string(mixRate) + " " + std::to_string(maxChannels));
}

sound::SampleHandle RecordingLibrary::loadSample(const std::string& path) {
    // Recorded before the check for missing paths, so failed loads appear in the list too.
    calls.push_back("load " + path);
    if (missing.contains(path)) {
        return {};
    }
    return sound::SampleHandle{m_nextId++};
}

void RecordingLibrary::playSound(sound::SampleHandle sample) {
    calls.push_back("play " + std::to_string(sample.id));
}

void RecordingLibrary::stopAllSounds() { calls.push_back("stop"); }

void RecordingLibrary::freeSample(sound::SampleHandle sample) {
    calls.push_back("free " + std::to_string(sample.id));
}

void RecordingLibrary::close() { calls.push_back("close"); }

const std::vector<std::string>& sampleNames() {
    // The order matters: it decides the ids that RecordingLibrary hands out and the tone of each
    // file.
    static const std::vector<std::string> names = {"Gameover.wav", "Got.wav",    "Miss.wav",
                                                   "Start.wav",    "Moveup.wav", "Movedown.wav"};
    return names;
}

namespace {
// Only keeps a broken audio thread from hanging a test; nothing waits this long when it works.
constexpr auto kLimit = std::chrono::seconds(30);
}  // namespace

sound::VoiceMixer::MixObserver MixProgress::observer() {
    // The callback keeps a pointer to this object, so it must be detached from the library before
    // the object goes away.
    return [this](const std::int16_t*, int frames) {
        {
            std::lock_guard lock(m_mutex);
            m_frames += static_cast<std::size_t>(frames);
        }
        m_changed.notify_all();
    };
}

std::size_t MixProgress::waitFor(std::size_t wanted) {
    std::unique_lock lock(m_mutex);
    // Frames arrive in blocks, so the count returned can be higher than the one asked for.
    const bool reached = m_changed.wait_for(lock, kLimit, [&] { return m_frames >= wanted; });
    EXPECT_TRUE(reached) << "the mixer stopped at frame " << m_frames;
    return m_frames;
}

void MixProgress::waitUntilSilent(const sound::SdlSoundLibrary& library) {
    std::unique_lock lock(m_mutex);
    // The voice count is checked before the first wait and again after each mix. A sound must
    // therefore already be playing, or this returns at once.
    const bool silent = m_changed.wait_for(lock, kLimit, [&] { return library.voiceCount() == 0; });
    EXPECT_TRUE(silent) << "still sounding at frame " << m_frames;
}

std::size_t MixProgress::now() {
    std::lock_guard lock(m_mutex);
    return m_frames;
}

sound::AudioDevice::Observer DeviceEvents::observer() {
    return [this](sound::AudioDevice::Event event) {
        {
            std::lock_guard lock(m_mutex);
            m_events.push_back(event);
        }
        m_changed.notify_all();
    };
}

bool DeviceEvents::waitFor(sound::AudioDevice::Event event, int wanted,
                           std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    // Counts over the whole history, so an event that came before the call is included and a
    // second Opened needs wanted = 2. A timeout only returns false; the caller decides whether
    // that fails the test.
    return m_changed.wait_for(
        lock, limit, [&] { return std::count(m_events.begin(), m_events.end(), event) >= wanted; });
}

int DeviceEvents::count(sound::AudioDevice::Event event) {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count(m_events.begin(), m_events.end(), event));
}

SteppedClock::Clock::time_point SteppedClock::now() {
    std::lock_guard lock(m_mutex);
    return m_now;
}

void SteppedClock::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                             std::optional<Clock::time_point> deadline,
                             const std::function<bool()>& woken) {
    {
        // Registers the waiter while the caller's lock is held. There is one slot, so one thread
        // at a time can wait on this clock.
        std::lock_guard own(m_mutex);
        m_waiterMutex = lock.mutex();
        m_waiter = &wake;
    }
    // Without a deadline only woken() ends the wait. The predicate calls now(), which locks
    // m_mutex, so the registration lock above must be released first.
    wake.wait(lock, [&] { return woken() || (deadline && now() >= *deadline); });
    std::lock_guard own(m_mutex);
    m_waiterMutex = nullptr;
    m_waiter = nullptr;
}

void SteppedClock::advance(std::chrono::milliseconds by) {
    std::mutex* waiterMutex = nullptr;
    std::condition_variable* waiter = nullptr;
    {
        // The pointers are copied and m_mutex released before the waiter's mutex is taken.
        // waitUntil locks the two in the other order, so holding both here could deadlock.
        std::lock_guard lock(m_mutex);
        m_now += by;
        waiterMutex = m_waiterMutex;
        waiter = m_waiter;
    }
    if (waiter != nullptr) {
        // Taken once the waiting thread is inside its wait, so the wake-up cannot be missed.
        std::lock_guard lock(*waiterMutex);
        waiter->notify_all();
    }
}

}  // namespace mr::test
