// The latency of a beep: from the play request (what Snd_Play does, one call into the sound
// library) to the moment the audio thread hands the beep's first frame to the device, on SDL's
// disk driver (which writes each buffer out as soon as it is mixed). Warm: the device is open,
// beeps 50-300 ms apart at random moments of its buffer. Cold: the device has closed after a
// quiet spell and opens again for the beep. Prints one line per case: count, p50, p90, max (ms).
//
//     perf_beep_latency SOUND_DIR [--warm N] [--cold N]

#include "sound/sdl_sound_library.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The first mix that holds sound after a play request, seen from the audio thread.
class Onset {
  public:
    void arm(Clock::time_point played) {
        std::lock_guard lock(m_mutex);
        m_played = played;
        m_heard.reset();
        m_armed = true;
    }
    void mixed(const std::int16_t* frames, int count) {
        const auto now = Clock::now();
        bool sound = false;
        for (int i = 0; i < count * 2 && !sound; ++i) {
            sound = frames[i] != 0;
        }
        std::lock_guard lock(m_mutex);
        if (m_armed && sound) {
            m_armed = false;
            m_heard = now;
            m_changed.notify_all();
        }
    }
    // Milliseconds from the play to the onset; negative when none came within a second.
    double wait() {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, std::chrono::seconds(1),
                                [this] { return m_heard.has_value(); })) {
            return -1;
        }
        return std::chrono::duration<double, std::milli>(*m_heard - m_played).count();
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Clock::time_point m_played;
    std::optional<Clock::time_point> m_heard;
    bool m_armed = false;
};

void report(const char* name, std::vector<double> ms) {
    if (ms.empty()) {
        std::printf("%s 0\n", name);
        return;
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[static_cast<std::size_t>(q * (ms.size() - 1))]; };
    std::printf("%s %zu %.2f %.2f %.2f\n", name, ms.size(), at(0.5), at(0.9), ms.back());
}

std::vector<double> measure(mr::sound::SdlSoundLibrary& library, Onset& onset,
                            mr::sound::SampleHandle beep, int count, int minGapMs, int maxGapMs,
                            const std::function<void()>& between) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> gap(minGapMs, maxGapMs);
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        between();
        std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
        onset.arm(Clock::now());
        library.playSound(beep);
        const double latency = onset.wait();
        if (latency >= 0) {
            ms.push_back(latency);
        }
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SOUND_DIR [--warm N] [--cold N]\n", argv[0]);
        return 2;
    }
    const std::string sounds = argv[1];
    int warm = 200;
    int cold = 30;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--warm") == 0) {
            warm = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--cold") == 0) {
            cold = std::atoi(argv[i + 1]);
        }
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);

    Onset onset;
    const auto observe = [&onset](const std::int16_t* frames, int count) {
        onset.mixed(frames, count);
    };
    {
        // Warm: the quiet spell is far longer than any gap, so the device stays open.
        mr::sound::SdlSoundLibrary library;
        library.setMixObserver(observe);
        library.init(22050, 64);
        const auto beep = library.loadSample(sounds + "/Moveup.wav");
        library.playSound(beep);  // opens the device
        onset.arm(Clock::now());
        onset.wait();
        report("warm", measure(library, onset, beep, warm, 50, 300, [] {}));
        library.close();
    }
    {
        // Cold: closes 100 ms after each beep; waits for the close before the next.
        mr::sound::SdlSoundLibrary library(mr::sound::LifetimeTimes{std::chrono::milliseconds(100),
                                                                    std::chrono::milliseconds(2000),
                                                                    std::chrono::milliseconds(20)});
        library.setMixObserver(observe);
        library.init(22050, 64);
        const auto beep = library.loadSample(sounds + "/Moveup.wav");
        report("cold", measure(library, onset, beep, cold, 0, 30, [&library] {
                   while (library.deviceOpen()) {
                       std::this_thread::sleep_for(std::chrono::milliseconds(5));
                   }
               }));
        library.close();
    }
    return 0;
}
