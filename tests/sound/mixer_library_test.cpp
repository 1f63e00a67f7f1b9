// The sound layer on the real SDL2_mixer, with SDL's dummy and disk drivers.

#include "beeps.h"
#include "sound/mixer_library.h"
#include "sound/sound_output.h"
#include "sound_test_support.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace mr::test {
namespace {

using sound::MixerLibrary;
using sound::SampleHandle;
using sound::SoundOutput;

// Each test starts from the dummy driver; a test that needs another sets its own.
class MixerTest : public ::testing::Test {
  protected:
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    ScratchDir dir;
    MemorySettings settings;
    RecordingReporter reporter{settings};
};

TEST_F(MixerTest, NoSoundNeverStartsTheAudioSubsystem) {
    dir.writeSoundFolder();
    MixerLibrary library;
    SoundOutput output(library, settings, reporter);

    EXPECT_TRUE(output.Snd_Start("(no sound)"));
    output.Snd_Play(Sample::Start);
    output.Snd_Silence();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(output.handle(Sample::Gameover).empty());
    output.Snd_Release();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(MixerTest, MissingGameoverShowsTheMessageStoresAndStops) {
    dir.writeSoundFolder({"Gameover.wav"});
    MixerLibrary library;
    SoundOutput output(library, settings, reporter);

    EXPECT_FALSE(output.Snd_Start("Windows MultiMedia"));
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0].text,
              "Sound folder unproperly installed. Please reinstall the game.");
    EXPECT_EQ(settings.values.at("SoundMode"), "-1");
    EXPECT_EQ(settings.values.at("SplashScreen"), "1");
    EXPECT_EQ(reporter.endRequests, 1);
}

// Files that exist but are not a wave the layer can use take the same path as a missing one.
struct BrokenFile {
    const char* name;
    std::vector<std::uint8_t> bytes;
    friend void PrintTo(const BrokenFile& file, std::ostream* os) { *os << file.name; }
};

class BrokenGameover : public MixerTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenGameover, TakesTheFailurePath) {
    dir.writeSoundFolder({"Gameover.wav"});
    dir.writeFile("Sound/Gameover.wav", GetParam().bytes);
    MixerLibrary library;
    SoundOutput output(library, settings, reporter);

    EXPECT_FALSE(output.Snd_Start("Microsoft DirectSound"));
    EXPECT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(settings.values.at("SoundMode"), "-1");
}

std::vector<std::uint8_t> truncatedWave() {
    std::vector<std::uint8_t> bytes = beeps::waveFile(beeps::renderTune({{1000, 50}}));
    bytes.resize(30);  // cut inside the format block
    return bytes;
}

std::vector<std::uint8_t> textFile() {
    const std::string text = "this is not a wave file\n";
    return {text.begin(), text.end()};
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenGameover,
                         ::testing::Values(BrokenFile{"Empty", {}}, BrokenFile{"Text", textFile()},
                                           BrokenFile{"Truncated", truncatedWave()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerTest, MissingGotIsSilentAndEverythingElsePlays) {
    dir.writeSoundFolder({"Got.wav"}, 3000);
    MixerLibrary library;
    SoundOutput output(library, settings, reporter);

    ASSERT_TRUE(output.Snd_Start("Microsoft DirectSound"));
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_TRUE(output.handle(Sample::Got).empty());

    output.Snd_Play(Sample::Got);
    EXPECT_EQ(Mix_Playing(-1), 0);
    output.Snd_Play(Sample::Miss);
    output.Snd_Play(Sample::Moveup);
    EXPECT_EQ(Mix_Playing(-1), 2);
    output.Snd_Release();
}

// The samples last three seconds, far longer than the test, so nothing finishes on its own.
TEST_F(MixerTest, PlaybacksOverlapUpToSixtyFourAndSilenceStopsThemAll) {
    dir.writeSoundFolder({}, 3000);
    MixerLibrary library;
    SoundOutput output(library, settings, reporter);
    ASSERT_TRUE(output.Snd_Start("Microsoft DirectSound"));

    output.Snd_Play(Sample::Got);
    output.Snd_Play(Sample::Got);
    output.Snd_Play(Sample::Movedown);
    EXPECT_EQ(Mix_Playing(-1), 3);

    for (int i = 0; i < 70; ++i) {
        output.Snd_Play(Sample::Start);
    }
    EXPECT_EQ(Mix_Playing(-1), 64);

    output.Snd_Silence();
    EXPECT_EQ(Mix_Playing(-1), 0);
    output.Snd_Release();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(MixerTest, EmptyHandlesAndANeverStartedLibraryAreAccepted) {
    MixerLibrary library;
    library.freeSample({});
    library.freeSample(SampleHandle{12345});
    library.playSound({});
    library.stopAllSounds();
    library.close();
    library.close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // The shell releases sound on close even when Play was never pressed.
    SoundOutput output(library, settings, reporter);
    output.Snd_Release();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(MixerTest, SamplesDecodeWithoutADeviceAndPlayInSilence) {
    dir.writeSoundFolder();
    MixerLibrary library;  // never started

    const SampleHandle got = library.loadSample("Sound/Got.wav");
    EXPECT_FALSE(got.empty());
    EXPECT_TRUE(library.loadSample("Sound/Nothing.wav").empty());
    library.playSound(got);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    library.freeSample(got);
}

// A driver that fails to open must not look like a broken sound folder.
struct FailingDriver {
    const char* name;
    const char* driver;
    friend void PrintTo(const FailingDriver& d, std::ostream* os) { *os << d.driver; }
};

class DeviceThatCannotOpen : public MixerTest,
                             public ::testing::WithParamInterface<FailingDriver> {};

TEST_P(DeviceThatCannotOpen, FallsBackLoadsAndGoesOn) {
    ScopedEnv env("SDL_AUDIODRIVER", GetParam().driver);
    // The disk driver cannot open a file in a folder that does not exist.
    ScopedEnv file("SDL_DISKAUDIOFILE", (dir.path() / "no-such-folder" / "out.raw").string());
    dir.writeSoundFolder({}, 3000);
    MixerLibrary library;
    SoundOutput output(library, settings, reporter);

    EXPECT_TRUE(output.Snd_Start("Microsoft DirectSound"));
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_EQ(reporter.endRequests, 0);
    EXPECT_EQ(settings.values.at("SoundMode"), "0");
    EXPECT_EQ(library.driverName(), "dummy");
    for (int i = 0; i < kSampleCount; ++i) {
        EXPECT_FALSE(output.handle(static_cast<Sample>(i)).empty()) << i;
    }
    output.Snd_Play(Sample::Got);
    EXPECT_EQ(Mix_Playing(-1), 1);
    output.Snd_Release();
}

INSTANTIATE_TEST_SUITE_P(Drivers, DeviceThatCannotOpen,
                         ::testing::Values(FailingDriver{"DiskWithoutFolder", "disk"},
                                           FailingDriver{"UnknownDriver", "no-such-driver"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerTest, BothOutputTypesHonourTheDriverFromTheEnvironment) {
    ScopedEnv env("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", (dir.path() / "out.raw").string());
    for (const sound::OutputType type : {sound::OutputType::LowLevel, sound::OutputType::Default}) {
        MixerLibrary library;
        library.setOutput(type);
        library.init(22050, 64);
        EXPECT_EQ(library.driverName(), "disk") << static_cast<int>(type);
    }
}

// Set from SDL_mixer's audio thread when a channel has played to its end.
std::mutex finishedMutex;
std::condition_variable finishedSignal;
bool channelFinished = false;

void onChannelFinished(int) {
    std::lock_guard lock(finishedMutex);
    channelFinished = true;
    finishedSignal.notify_all();
}

std::vector<std::int16_t> readRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

TEST_F(MixerTest, APlayedSampleReachesTheOutput) {
    const auto out = dir.path() / "out.raw";
    ScopedEnv env("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", out.string());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1");  // write ahead of real time
    const std::vector<std::int16_t> tone = beeps::renderTune({{1500, 200}});
    beeps::writeWaveFile((dir.path() / "Sound" / "Got.wav").string(), tone);
    dir.writeSoundFolder({"Got.wav"});

    {
        MixerLibrary library;
        SoundOutput output(library, settings, reporter);
        ASSERT_TRUE(output.Snd_Start("Microsoft DirectSound"));
        ASSERT_EQ(library.driverName(), "disk");
        channelFinished = false;
        Mix_ChannelFinished(onChannelFinished);
        output.Snd_Play(Sample::Got);
        {
            // Waits for the mixer to report the end of the sample, not for a length of time;
            // the limit only keeps a broken mixer from hanging the test.
            std::unique_lock lock(finishedMutex);
            ASSERT_TRUE(finishedSignal.wait_for(lock, std::chrono::seconds(30),
                                                [] { return channelFinished; }));
        }
        Mix_ChannelFinished(nullptr);
        output.Snd_Release();  // closes the device, which flushes the file
    }

    // The output is 16-bit stereo at 22050 Hz: our mono tone on both sides, after silence.
    const std::vector<std::int16_t> written = readRaw(out);
    std::size_t first = 0;
    while (first < written.size() && written[first] == 0) {
        ++first;
    }
    std::size_t toneStart = 0;
    while (tone[toneStart] == 0) {
        ++toneStart;
    }
    ASSERT_EQ(first % 2, 0u) << "the left channel starts first";
    ASSERT_GE(written.size(), first + 2 * (tone.size() - toneStart));
    int mismatches = 0;
    for (std::size_t i = toneStart; i < tone.size(); ++i) {
        const std::size_t frame = first + 2 * (i - toneStart);
        // SDL's channel conversion passes through floats and may lose one step.
        mismatches += std::abs(written[frame] - tone[i]) > 2;
        mismatches += written[frame + 1] != written[frame];
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace mr::test
