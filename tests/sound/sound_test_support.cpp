#include "sound_test_support.h"

#include "beeps.h"

#include <cstdlib>
#include <fstream>
#include <random>

namespace mr::test {

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : m_name(std::move(name)) {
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

ScratchDir::ScratchDir() : m_previous(std::filesystem::current_path()) {
    std::random_device seed;
    m_path = std::filesystem::temp_directory_path() /
             ("mr-sound-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(m_path / "Sound");
    std::filesystem::current_path(m_path);
}

ScratchDir::~ScratchDir() {
    std::filesystem::current_path(m_previous);
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void ScratchDir::writeSoundFolder(const std::set<std::string>& skip, int milliseconds) {
    double hz = 1000;
    for (const std::string& name : sampleNames()) {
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
    static const std::vector<std::string> names = {"Gameover.wav", "Got.wav",    "Miss.wav",
                                                   "Start.wav",    "Moveup.wav", "Movedown.wav"};
    return names;
}

}  // namespace mr::test
