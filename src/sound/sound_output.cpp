/*
 * Turns a driver entry's text into a stored SoundMode, an output type and a set of loaded samples,
 * then passes playback on to the library. Snd_Start sets SoundEnabled, which gates Snd_Play and
 * Snd_Silence. The handles in m_samples tie loading, playing and freeing together.
 */
#include "sound/sound_output.h"

#include "core/settings_names.h"
#include "sound/sound_drivers.h"

#include <optional>

namespace mr::sound {

SoundOutput::SoundOutput(SoundLibrary& library, SettingsStore& settings,
                         SoundFailureReporter& reporter)
    : m_library(library), m_settings(settings), m_reporter(reporter) {}

bool SoundOutput::Snd_Start(std::string_view driverEntry) {
    std::optional<OutputType> output;
    if (driverEntry == kDriverEntries[kSoundModeNone]) {
        SoundEnabled = false;
        m_settings.writeInteger(setting::SoundMode, kSoundModeNone);
    } else if (driverEntry == kDriverEntries[kSoundModeMultiMedia]) {
        SoundEnabled = true;
        m_settings.writeInteger(setting::SoundMode, kSoundModeMultiMedia);
        output = OutputType::LowLevel;
    } else if (driverEntry == kDriverEntries[kSoundModeDirectSound]) {
        SoundEnabled = true;
        m_settings.writeInteger(setting::SoundMode, kSoundModeDirectSound);
        output = OutputType::Default;
    }
    // An unknown entry leaves output empty and both the flag and the stored mode as they were; it
    // returns true without touching the library.
    if (!SoundEnabled || !output) {
        return true;
    }

    // The output type counts from the next start, so it must be set before init.
    m_library.setOutput(*output);
    m_library.init(kMixRate, kMaxChannels);
    for (int i = 0; i < kSampleCount; ++i) {
        m_samples[i] = m_library.loadSample(m_locate ? m_locate(kSampleFiles[i])
                                                     : std::string(kSampleFiles[i]));
    }
    // Only the first sample is checked: a folder without it is taken as not installed, while a
    // later missing file just stays silent.
    if (!m_samples[static_cast<int>(Sample::Gameover)].empty()) {
        return true;
    }
    // showError returns once the message is dismissed, so the settings are stored before the end
    // is requested.
    m_reporter.showError(kErrorTitle, kSoundFolderMessage);
    m_settings.writeInteger(setting::SoundMode, kSoundModeUnchosen);
    m_settings.writeBool(setting::SplashScreen, true);
    m_reporter.endApplication();
    return false;
}

void SoundOutput::Snd_Play(Sample sample) {
    if (SoundEnabled) {
        m_library.playSound(m_samples[static_cast<int>(sample)]);
    }
}

void SoundOutput::Snd_Silence() {
    if (SoundEnabled) {
        m_library.stopAllSounds();
    }
}

void SoundOutput::Snd_Release() {
    for (SampleHandle& sample : m_samples) {
        m_library.freeSample(sample);
        // Emptied handles turn a second release or a later play into calls the library ignores.
        sample = {};
    }
    m_library.close();
}

}  // namespace mr::sound
