#pragma once
// The sound library on SDL2's audio device with a mixer of our own. Samples are decoded without
// a device, into the one format the device is always opened with, so a machine without a
// working sound device still loads every sample. The device itself is opened only when the
// first sound plays, on a thread of its own; it closes after a quiet spell and is reopened after
// a sound server restart. SDL's audio subsystem is reference counted and shared with the rest of
// the program, so it is initialised and quit on the calling (user-interface) thread only, once.

#include "sound/audio_device.h"
#include "sound/sound_library.h"
#include "sound/voice_mixer.h"

#include <map>
#include <memory>
#include <string>

namespace mr::sound {

// The driver output type 1 asks for: ALSA, below the sound servers that SDL prefers by default.
inline constexpr const char* kLowLevelDriver = "alsa";
// Frames per device buffer: small enough that a beep follows its key press without a noticeable
// lag (23 ms at 22050 Hz).
inline constexpr int kBufferFrames = 512;

class SdlSoundLibrary final : public SoundLibrary {
  public:
    // The clock paces the device and the attempts to start SDL's audio; the steady clock by
    // default.
    explicit SdlSoundLibrary(LifetimeTimes times = {}, std::shared_ptr<DeviceClock> clock = {});
    ~SdlSoundLibrary() override;
    SdlSoundLibrary(const SdlSoundLibrary&) = delete;
    SdlSoundLibrary& operator=(const SdlSoundLibrary&) = delete;

    void setOutput(OutputType type) override;
    void init(int mixRate, int maxChannels) override;
    SampleHandle loadSample(const std::string& path) override;
    void playSound(SampleHandle sample) override;
    void stopAllSounds() override;
    void freeSample(SampleHandle sample) override;
    void close() override;

    // The SDL driver in use, empty until the first playback has started SDL's audio.
    std::string driverName() const;
    bool deviceOpen() const { return m_device && m_device->isOpen(); }
    int voiceCount() const { return m_mixer ? m_mixer->voiceCount() : 0; }
    void setMixObserver(VoiceMixer::MixObserver observer);
    void setDeviceObserver(AudioDevice::Observer observer);

  private:
    class Backend;
    bool startAudio();

    LifetimeTimes m_times;
    std::shared_ptr<DeviceClock> m_clock;
    OutputType m_output = OutputType::Default;
    int m_rate = 22050;
    bool m_started = false;
    enum class Audio { NotStarted, Running, Failed } m_audio = Audio::NotStarted;
    DeviceClock::Clock::time_point m_lastAudioAttempt{};
    std::shared_ptr<VoiceMixer> m_mixer;
    std::unique_ptr<AudioDevice> m_device;
    VoiceMixer::MixObserver m_mixObserver;
    AudioDevice::Observer m_deviceObserver;
    int m_nextId = 1;
    std::map<int, std::shared_ptr<const Pcm>> m_samples;
};

}  // namespace mr::sound
