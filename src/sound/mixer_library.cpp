#include "sound/mixer_library.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string_view>
#include <vector>

namespace mr::sound {

namespace {

// Small enough that a beep follows its key press without a noticeable lag (about 23 ms).
constexpr int kChunkFrames = 512;
constexpr int kOutputChannels = 2;

bool driverCompiledIn(std::string_view name) {
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        if (name == SDL_GetAudioDriver(i)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The decoded sound, in the device's format once a device is open. The chunk only points into
// pcm; SDL_mixer does not own the buffer.
struct MixerLibrary::LoadedSample {
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;

    ~LoadedSample() {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);  // also halts every channel still playing it
        }
    }
};

MixerLibrary::MixerLibrary() {
    // Without this SDL installs its own SIGINT/SIGTERM handlers and the program no longer ends
    // on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

MixerLibrary::~MixerLibrary() { close(); }

void MixerLibrary::setOutput(OutputType type) { m_output = type; }

bool MixerLibrary::openDevice(int mixRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    // No format changes allowed: SDL converts to whatever the hardware wants, and we mix at the
    // rate asked for.
    if (Mix_OpenAudioDevice(mixRate, AUDIO_S16SYS, kOutputChannels, kChunkFrames, nullptr, 0) !=
        0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void MixerLibrary::init(int mixRate, int maxChannels) {
    if (m_deviceOpen) {
        return;
    }
    // A normal-priority hint gives way to SDL_AUDIODRIVER, so the environment still decides.
    if (m_output == OutputType::LowLevel && driverCompiledIn(kLowLevelDriver)) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, kLowLevelDriver);
    } else {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    m_deviceOpen = openDevice(mixRate);
    if (!m_deviceOpen) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, kFallbackDriver, SDL_HINT_OVERRIDE);
        m_deviceOpen = openDevice(mixRate);
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!m_deviceOpen) {
        m_driver.clear();
        return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver != nullptr ? driver : "";
    Mix_AllocateChannels(maxChannels);
}

SampleHandle MixerLibrary::loadSample(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        return {};
    }
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(file, 1, &spec, &buffer, &length) == nullptr) {
        return {};
    }
    auto sample = std::make_unique<LoadedSample>();
    sample->pcm.assign(buffer, buffer + length);
    SDL_FreeWAV(buffer);

    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (m_deviceOpen && Mix_QuerySpec(&rate, &format, &channels) != 0) {
        SDL_AudioCVT cvt;
        const int needed = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, format,
                                             static_cast<Uint8>(channels), rate);
        if (needed > 0) {
            cvt.len = static_cast<int>(sample->pcm.size());
            sample->pcm.resize(sample->pcm.size() * static_cast<std::size_t>(cvt.len_mult));
            cvt.buf = sample->pcm.data();
            if (SDL_ConvertAudio(&cvt) == 0) {
                sample->pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
            } else {
                sample->pcm.clear();
            }
        }
        // A sample that could not be converted stays loaded and silent.
        if (needed >= 0 && !sample->pcm.empty()) {
            sample->chunk =
                Mix_QuickLoad_RAW(sample->pcm.data(), static_cast<Uint32>(sample->pcm.size()));
        }
    }
    const int id = m_nextId++;
    m_samples.emplace(id, std::move(sample));
    return SampleHandle{id};
}

void MixerLibrary::playSound(SampleHandle sample) {
    if (!m_deviceOpen || sample.empty()) {
        return;
    }
    const auto it = m_samples.find(sample.id);
    if (it == m_samples.end() || it->second->chunk == nullptr) {
        return;
    }
    // -1: the first free channel; when all are busy the new playback is dropped.
    Mix_PlayChannel(-1, it->second->chunk, 0);
}

void MixerLibrary::stopAllSounds() {
    if (m_deviceOpen) {
        Mix_HaltChannel(-1);
    }
}

void MixerLibrary::freeSample(SampleHandle sample) { m_samples.erase(sample.id); }

void MixerLibrary::close() {
    m_samples.clear();
    if (m_deviceOpen) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_deviceOpen = false;
    }
    m_driver.clear();
}

}  // namespace mr::sound
