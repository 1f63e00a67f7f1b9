#pragma once
// The sound library on SDL2_mixer (audio subsystem only). Samples are decoded by us, without the
// device, so a machine without a working sound device still loads every sample and plays in
// silence. SDL_mixer is process-wide: keep one MixerLibrary at a time.

#include "sound/sound_library.h"

#include <map>
#include <memory>
#include <string>

namespace mr::sound {

// The driver output type 1 asks for: ALSA, below the sound servers that SDL prefers by default.
inline constexpr const char* kLowLevelDriver = "alsa";
// Where a failed open falls back, so the rest of the program runs as usual.
inline constexpr const char* kFallbackDriver = "dummy";

class MixerLibrary final : public SoundLibrary {
  public:
    MixerLibrary();
    ~MixerLibrary() override;
    MixerLibrary(const MixerLibrary&) = delete;
    MixerLibrary& operator=(const MixerLibrary&) = delete;

    void setOutput(OutputType type) override;
    void init(int mixRate, int maxChannels) override;
    SampleHandle loadSample(const std::string& path) override;
    void playSound(SampleHandle sample) override;
    void stopAllSounds() override;
    void freeSample(SampleHandle sample) override;
    void close() override;

    // The SDL driver in use after init ("dummy" after a fall back), empty when none could open.
    const std::string& driverName() const { return m_driver; }
    bool deviceOpen() const { return m_deviceOpen; }

  private:
    struct LoadedSample;

    bool openDevice(int mixRate);

    OutputType m_output = OutputType::Default;
    bool m_deviceOpen = false;
    std::string m_driver;
    int m_nextId = 1;
    std::map<int, std::unique_ptr<LoadedSample>> m_samples;
};

}  // namespace mr::sound
