#include "sound/sdl_sound_library.h"

#include "sdl/sdl_runtime.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace mr::sound {

namespace {

constexpr int kOutputChannels = 2;

bool driverCompiledIn(const sdl::Api& sdl, std::string_view name) {
    for (int i = 0; i < sdl.GetNumAudioDrivers(); ++i) {
        if (name == sdl.GetAudioDriver(i)) {
            return true;
        }
    }
    return false;
}

// A whole wave file as 16-bit stereo at `rate`; empty when it cannot be read or converted.
std::vector<std::int16_t> decodeWave(const std::string& path, int rate, bool& readable) {
    readable = false;
    const sdl::Api* sdl = sdl::api();
    if (sdl == nullptr) {
        return {};
    }
    SDL_RWops* file = sdl->RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        return {};
    }
    SDL_AudioSpec wave;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (sdl->LoadWAV_RW(file, 1, &wave, &buffer, &length) == nullptr) {
        return {};
    }
    readable = true;
    std::vector<Uint8> bytes(buffer, buffer + length);
    sdl->FreeWAV(buffer);

    SDL_AudioCVT cvt;
    const int needed = sdl->BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, AUDIO_S16SYS,
                                          kOutputChannels, rate);
    if (needed < 0) {
        return {};
    }
    if (needed > 0) {
        cvt.len = static_cast<int>(bytes.size());
        bytes.resize(bytes.size() * static_cast<std::size_t>(cvt.len_mult));
        cvt.buf = bytes.data();
        if (sdl->ConvertAudio(&cvt) != 0) {
            return {};
        }
        bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
    }
    std::vector<std::int16_t> frames(bytes.size() / sizeof(std::int16_t));
    std::memcpy(frames.data(), bytes.data(), frames.size() * sizeof(std::int16_t));
    // Whole frames only.
    frames.resize(frames.size() - frames.size() % kOutputChannels);
    return frames;
}

int runOwnedTask(void* data) {
    const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(data));
    (*owned)();
    return 0;
}

// The device's thread as one of SDL's own: SDL keeps per-thread data (the text of its last
// error, set by a failed open) and frees it only for the threads it started.
void startSdlThread(std::function<void()> body) {
    const sdl::Api* sdl = sdl::api();
    auto task = std::make_unique<std::function<void()>>(std::move(body));
    SDL_Thread* thread =
        sdl == nullptr ? nullptr : sdl->CreateThread(&runOwnedTask, "mr-sound-device", task.get());
    if (thread == nullptr) {
        std::thread(std::move(*task)).detach();
        return;
    }
    task.release();  // the thread owns it now
    sdl->DetachThread(thread);
}

}  // namespace

// SDL's audio device, always opened in the mixer's format; SDL converts to what the hardware
// or the sound server wants.
class SdlSoundLibrary::Backend final : public AudioBackend {
  public:
    explicit Backend(int rate) : m_rate(rate) {}

    bool open(VoiceMixer& mixer) override {
        SDL_AudioSpec want{};
        want.freq = m_rate;
        want.format = AUDIO_S16SYS;
        want.channels = kOutputChannels;
        want.samples = kBufferFrames;
        want.callback = &Backend::fill;
        want.userdata = &mixer;
        SDL_AudioSpec have{};
        const sdl::Api* sdl = sdl::api();
        m_device = sdl == nullptr ? 0 : sdl->OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_device == 0) {
            return false;
        }
        sdl->PauseAudioDevice(m_device, 0);
        return true;
    }

    void close() override {
        if (m_device != 0) {
            sdl::api()->CloseAudioDevice(m_device);
            m_device = 0;
        }
    }

    bool lost() override {
        return m_device != 0 && sdl::api()->GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED;
    }

  private:
    static void fill(void* mixer, Uint8* stream, int bytes) {
        static_cast<VoiceMixer*>(mixer)->mix(reinterpret_cast<std::int16_t*>(stream),
                                             bytes / (kOutputChannels * 2));
    }

    const int m_rate;
    SDL_AudioDeviceID m_device = 0;
};

SdlSoundLibrary::SdlSoundLibrary(LifetimeTimes times, std::shared_ptr<DeviceClock> clock)
    : m_times(times), m_clock(clock ? std::move(clock) : steadyDeviceClock()) {}

SdlSoundLibrary::~SdlSoundLibrary() { close(); }

void SdlSoundLibrary::setOutput(OutputType type) { m_output = type; }

void SdlSoundLibrary::init(int mixRate, int maxChannels) {
    if (m_started) {
        return;
    }
    m_started = true;
    m_rate = mixRate;
    m_mixer = std::make_shared<VoiceMixer>(maxChannels);
    m_mixer->setMixObserver(m_mixObserver);
    m_device = std::make_unique<AudioDevice>(std::make_shared<Backend>(m_rate), m_mixer, m_times,
                                             startSdlThread, m_clock);
    m_device->setObserver(m_deviceObserver);
    // Samples already loaded were decoded for the rate asked for now.
}

bool SdlSoundLibrary::startAudio() {
    if (m_audio == Audio::Running) {
        return true;
    }
    // A failed start is a device lost before it came: the sound server may come later (a desktop
    // that starts it after the program, a restart at that moment).
    const auto now = m_clock->now();
    if (m_audio == Audio::Failed && now - m_lastAudioAttempt < m_times.retry) {
        return false;
    }
    m_lastAudioAttempt = now;
    const sdl::Api* sdl = sdl::api();
    if (sdl == nullptr) {
        m_audio = Audio::Failed;
    } else {
        // A normal-priority hint gives way to SDL_AUDIODRIVER, so the environment still decides.
        if (m_output == OutputType::LowLevel && driverCompiledIn(*sdl, kLowLevelDriver)) {
            sdl->SetHint(SDL_HINT_AUDIODRIVER, kLowLevelDriver);
        } else {
            sdl->ResetHint(SDL_HINT_AUDIODRIVER);
        }
        m_audio = sdl->InitSubSystem(SDL_INIT_AUDIO) == 0 ? Audio::Running : Audio::Failed;
        sdl->ResetHint(SDL_HINT_AUDIODRIVER);
    }
    return m_audio == Audio::Running;
}

SampleHandle SdlSoundLibrary::loadSample(const std::string& path) {
    bool readable = false;
    auto pcm = std::make_shared<const Pcm>(decodeWave(path, m_rate, readable));
    if (!readable) {
        return {};
    }
    // A sample that could not be converted stays loaded and silent.
    const int id = m_nextId++;
    m_samples.emplace(id, std::move(pcm));
    return SampleHandle{id};
}

void SdlSoundLibrary::playSound(SampleHandle sample) {
    if (!m_started || sample.empty()) {
        return;
    }
    const auto it = m_samples.find(sample.id);
    if (it == m_samples.end() || it->second->empty() || !startAudio()) {
        return;
    }
    // When every voice is busy the new playback is dropped.
    if (m_mixer->start(it->second)) {
        m_device->played();
    }
}

void SdlSoundLibrary::stopAllSounds() {
    if (m_mixer) {
        m_mixer->stopAll();
    }
}

void SdlSoundLibrary::freeSample(SampleHandle sample) {
    const auto it = m_samples.find(sample.id);
    if (it == m_samples.end()) {
        return;
    }
    if (m_mixer) {
        m_mixer->stop(it->second.get());
    }
    m_samples.erase(it);
}

void SdlSoundLibrary::close() {
    m_samples.clear();
    // A device thread stuck inside SDL keeps SDL's audio up: quitting it under the thread
    // would pull the driver from beneath it. The process is ending then anyway.
    const bool finished = !m_device || m_device->shutdown();
    if (m_mixer) {
        m_mixer->stopAll();
        m_mixer->setMixObserver(nullptr);
    }
    m_device.reset();
    m_mixer.reset();
    if (m_audio == Audio::Running && finished) {
        sdl::api()->QuitSubSystem(SDL_INIT_AUDIO);  // loaded: the audio is running
    }
    m_audio = Audio::NotStarted;
    m_started = false;
}

std::string SdlSoundLibrary::driverName() const {
    if (m_audio != Audio::Running) {
        return {};
    }
    const char* driver = sdl::api()->GetCurrentAudioDriver();
    return driver != nullptr ? driver : "";
}

void SdlSoundLibrary::setMixObserver(VoiceMixer::MixObserver observer) {
    m_mixObserver = observer;
    if (m_mixer) {
        m_mixer->setMixObserver(std::move(observer));
    }
}

void SdlSoundLibrary::setDeviceObserver(AudioDevice::Observer observer) {
    m_deviceObserver = observer;
    if (m_device) {
        m_device->setObserver(std::move(observer));
    }
}

}  // namespace mr::sound
