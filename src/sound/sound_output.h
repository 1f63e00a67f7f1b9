#pragma once
// The simulator's sound: the driver choice, the six samples, playback for the device and the
// release at the end. Snd_Start runs once per run; until it chooses a driver every playback is a
// no-op, and with "(no sound)" the library is never touched.

#include "core/seams.h"
#include "sound/sound_failure.h"
#include "sound/sound_library.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace mr::sound {

inline constexpr std::string_view kErrorTitle = "Error";
inline constexpr std::string_view kSoundFolderMessage =
    "Sound folder unproperly installed. Please reinstall the game.";

inline constexpr int kMixRate = 22050;
inline constexpr int kMaxChannels = 64;

// Relative to the program's folder, in load and release order (that of mr::Sample).
inline constexpr std::array<const char*, kSampleCount> kSampleFiles = {
    "Sound/Gameover.wav", "Sound/Got.wav",    "Sound/Miss.wav",
    "Sound/Start.wav",    "Sound/Moveup.wav", "Sound/Movedown.wav",
};

class SoundOutput final : public SoundPlayer {
  public:
    SoundOutput(SoundLibrary& library, SettingsStore& settings, SoundFailureReporter& reporter);

    // Where a sample file named in kSampleFiles is found; without one, the name is opened as it
    // is, relative to the working directory.
    using FileLocator = std::function<std::string(std::string_view relativePath)>;
    void setFileLocator(FileLocator locate) { m_locate = std::move(locate); }

    // Takes a driver entry text; returns whether the caller may go on. False only after the
    // failure path: message shown, SoundMode -1 and SplashScreen true stored, end requested.
    bool Snd_Start(std::string_view driverEntry);
    void Snd_Play(Sample sample);
    void Snd_Silence();
    // Frees the six samples and closes the library, whether or not sound was ever started.
    void Snd_Release();

    void play(Sample sample) override { Snd_Play(sample); }
    void silence() override { Snd_Silence(); }

    bool soundEnabled() const { return SoundEnabled; }
    SampleHandle handle(Sample sample) const { return m_samples[static_cast<int>(sample)]; }

  private:
    SoundLibrary& m_library;
    SettingsStore& m_settings;
    SoundFailureReporter& m_reporter;
    bool SoundEnabled = false;
    std::array<SampleHandle, kSampleCount> m_samples{};
    FileLocator m_locate;
};

}  // namespace mr::sound
