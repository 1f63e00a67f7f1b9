#pragma once
// The voices of the sound layer: every playback of a sample is one voice; mixing adds the voices
// that sound into one 16-bit stereo stream. Plays come from the user-interface thread while the
// audio thread mixes, so every call is thread-safe and holds the lock only for a moment. A voice
// that waits for a device (one opening slowly, one being retried) plays when the device comes,
// however late, unless a newer waiting voice has overtaken it: then only the newer one plays.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace mr::sound {

// Interleaved 16-bit stereo frames, in the device's format.
using Pcm = std::vector<std::int16_t>;

class VoiceMixer {
  public:
    using Clock = std::chrono::steady_clock;

    // A waiting voice goes when one started this much later waits too.
    static constexpr std::chrono::milliseconds kOvertaken{250};

    explicit VoiceMixer(int maxVoices, std::chrono::milliseconds overtaken = kOvertaken)
        : m_maxVoices(maxVoices), m_overtaken(overtaken) {}

    // Starts one playback; false (and nothing plays) when every voice is busy.
    bool start(std::shared_ptr<const Pcm> pcm, Clock::time_point now = Clock::now());
    void stopAll();
    // Stops the voices of one sample, which is about to be freed.
    void stop(const Pcm* pcm);

    // Writes `frames` frames into out; silence where nothing sounds.
    void mix(std::int16_t* out, int frames);
    bool sounding() const;
    int voiceCount() const;

    // Called on the audio thread after each mix with what was written (for tests and probes).
    using MixObserver = std::function<void(const std::int16_t* frames, int count)>;
    void setMixObserver(MixObserver observer);

  private:
    struct Voice {
        std::shared_ptr<const Pcm> pcm;
        std::size_t position = 0;  // in samples, two per frame
        Clock::time_point started;
        bool mixed = false;  // has reached a device at least once
    };

    // Drops the waiting voices that a newer waiting voice has overtaken (lock held).
    void dropOvertaken();

    const int m_maxVoices;
    const std::chrono::milliseconds m_overtaken;
    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
    std::vector<std::int32_t> m_sum;
    MixObserver m_observer;
};

}  // namespace mr::sound
