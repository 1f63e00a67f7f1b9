// The sound layer on SDL2's audio device, with SDL's dummy and disk drivers.

#include "sound/sdl_sound_library.h"

#include "beeps.h"
#include "sound/sound_output.h"
#include "sound_test_support.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mr::test {
namespace {

using sound::SampleHandle;
using sound::SdlSoundLibrary;
using sound::SoundOutput;

// Each test starts from the dummy driver; a test that needs another sets its own.
class SoundLibraryTest : public ::testing::Test {
  protected:
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    ScratchDir dir;
    MemorySettings settings;
    RecordingReporter reporter{settings};
};

TEST_F(SoundLibraryTest, NoSoundNeverStartsTheAudioSubsystem) {
    dir.writeSoundFolder();
    SdlSoundLibrary library;
    SoundOutput output(library, settings, reporter);

    EXPECT_TRUE(output.Snd_Start("(no sound)"));
    output.Snd_Play(Sample::Start);
    output.Snd_Silence();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(output.handle(Sample::Gameover).empty());
    output.Snd_Release();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(SoundLibraryTest, MissingGameoverShowsTheMessageStoresAndStops) {
    dir.writeSoundFolder({"Gameover.wav"});
    SdlSoundLibrary library;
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

class BrokenGameover : public SoundLibraryTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenGameover, TakesTheFailurePath) {
    dir.writeSoundFolder({"Gameover.wav"});
    dir.writeFile("Sound/Gameover.wav", GetParam().bytes);
    SdlSoundLibrary library;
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

TEST_F(SoundLibraryTest, MissingGotIsSilentAndEverythingElsePlays) {
    dir.writeSoundFolder({"Got.wav"}, 3000);
    SdlSoundLibrary library;
    SoundOutput output(library, settings, reporter);

    ASSERT_TRUE(output.Snd_Start("Microsoft DirectSound"));
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_TRUE(output.handle(Sample::Got).empty());

    output.Snd_Play(Sample::Got);
    EXPECT_EQ(library.voiceCount(), 0);
    output.Snd_Play(Sample::Miss);
    output.Snd_Play(Sample::Moveup);
    EXPECT_EQ(library.voiceCount(), 2);
    output.Snd_Release();
}

// The samples last three seconds, far longer than the test, so nothing finishes on its own.
TEST_F(SoundLibraryTest, PlaybacksOverlapUpToSixtyFourAndSilenceStopsThemAll) {
    dir.writeSoundFolder({}, 3000);
    SdlSoundLibrary library;
    SoundOutput output(library, settings, reporter);
    ASSERT_TRUE(output.Snd_Start("Microsoft DirectSound"));

    output.Snd_Play(Sample::Got);
    output.Snd_Play(Sample::Got);
    output.Snd_Play(Sample::Movedown);
    EXPECT_EQ(library.voiceCount(), 3);

    for (int i = 0; i < 70; ++i) {
        output.Snd_Play(Sample::Start);
    }
    EXPECT_EQ(library.voiceCount(), 64);

    output.Snd_Silence();
    EXPECT_EQ(library.voiceCount(), 0);
    output.Snd_Release();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(SoundLibraryTest, EmptyHandlesAndANeverStartedLibraryAreAccepted) {
    SdlSoundLibrary library;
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

TEST_F(SoundLibraryTest, SamplesDecodeWithoutADeviceAndPlayInSilence) {
    dir.writeSoundFolder();
    SdlSoundLibrary library;  // never started

    const SampleHandle got = library.loadSample("Sound/Got.wav");
    EXPECT_FALSE(got.empty());
    EXPECT_TRUE(library.loadSample("Sound/Nothing.wav").empty());
    library.playSound(got);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    library.freeSample(got);
}

// A driver that fails to open must not look like a broken sound folder: the run goes on in
// silence, and the device is tried again later.
struct FailingDriver {
    const char* name;
    const char* driver;
    friend void PrintTo(const FailingDriver& d, std::ostream* os) { *os << d.driver; }
};

class DeviceThatCannotOpen : public SoundLibraryTest,
                             public ::testing::WithParamInterface<FailingDriver> {};

TEST_P(DeviceThatCannotOpen, LoadsEverySampleAndGoesOnInSilence) {
    ScopedEnv env("SDL_AUDIODRIVER", GetParam().driver);
    // The disk driver cannot open a file in a folder that does not exist.
    ScopedEnv file("SDL_DISKAUDIOFILE", (dir.path() / "no-such-folder" / "out.raw").string());
    dir.writeSoundFolder({}, 3000);
    SdlSoundLibrary library;
    DeviceEvents events;
    library.setDeviceObserver(events.observer());
    SoundOutput output(library, settings, reporter);

    EXPECT_TRUE(output.Snd_Start("Microsoft DirectSound"));
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_EQ(reporter.endRequests, 0);
    EXPECT_EQ(settings.values.at("SoundMode"), "0");
    for (int i = 0; i < kSampleCount; ++i) {
        EXPECT_FALSE(output.handle(static_cast<Sample>(i)).empty()) << i;
    }
    output.Snd_Play(Sample::Got);
    if (library.driverName().empty()) {
        // No driver of that name: SDL's audio never starts, and nothing waits for it.
        EXPECT_EQ(library.voiceCount(), 0);
    } else {
        EXPECT_TRUE(events.waitFor(sound::AudioDevice::Event::OpenFailed));
        EXPECT_FALSE(library.deviceOpen());
        // A beep that no device can take is not kept for later.
        EXPECT_EQ(library.voiceCount(), 0);
    }
    output.Snd_Release();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

INSTANTIATE_TEST_SUITE_P(Drivers, DeviceThatCannotOpen,
                         ::testing::Values(FailingDriver{"DiskWithoutFolder", "disk"},
                                           FailingDriver{"UnknownDriver", "no-such-driver"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundLibraryTest, BothOutputTypesHonourTheDriverFromTheEnvironment) {
    ScopedEnv env("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", (dir.path() / "out.raw").string());
    dir.writeSoundFolder();
    for (const sound::OutputType type : {sound::OutputType::LowLevel, sound::OutputType::Default}) {
        SdlSoundLibrary library;
        library.setOutput(type);
        library.init(22050, 64);
        // SDL's audio starts with the first sound, not before.
        EXPECT_EQ(library.driverName(), "") << static_cast<int>(type);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        library.playSound(library.loadSample("Sound/Got.wav"));
        EXPECT_EQ(library.driverName(), "disk") << static_cast<int>(type);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(SoundLibraryTest, AudioThatCannotStartIsTriedAgainAtMostEveryRetryInterval) {
    // No sound server at the first beep (SDL's audio cannot start), one a moment later: the
    // beeps try again at most every 2000 ms, and the first that succeeds plays.
    using namespace std::chrono_literals;
    dir.writeSoundFolder({}, 3000);
    auto clock = std::make_shared<SteppedClock>();
    SdlSoundLibrary library({}, clock);
    DeviceEvents events;
    library.setDeviceObserver(events.observer());
    SoundOutput output(library, settings, reporter);
    ASSERT_TRUE(output.Snd_Start("Microsoft DirectSound"));
    {
        ScopedEnv away("SDL_AUDIODRIVER", "no-such-server");
        output.Snd_Play(Sample::Start);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        EXPECT_EQ(library.voiceCount(), 0);
    }
    // The server is there from now on (the dummy driver).
    clock->advance(1999ms);
    output.Snd_Play(Sample::Moveup);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "tried again within the retry interval";
    EXPECT_EQ(library.voiceCount(), 0);
    clock->advance(1ms);
    output.Snd_Play(Sample::Movedown);
    EXPECT_EQ(library.driverName(), "dummy");
    EXPECT_EQ(library.voiceCount(), 1) << "the first success plays";
    EXPECT_TRUE(events.waitFor(sound::AudioDevice::Event::Opened));
    output.Snd_Play(Sample::Got);
    EXPECT_EQ(library.voiceCount(), 2) << "and the beeps after it";
    EXPECT_TRUE(reporter.messages.empty());
    output.Snd_Release();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

std::vector<std::int16_t> readRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

TEST_F(SoundLibraryTest, APlayedSampleReachesTheOutput) {
    const auto out = dir.path() / "out.raw";
    ScopedEnv env("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", out.string());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1");  // write ahead of real time
    const std::vector<std::int16_t> tone = beeps::renderTune({{1500, 200}});
    beeps::writeWaveFile((dir.path() / "Sound" / "Got.wav").string(), tone);
    dir.writeSoundFolder({"Got.wav"});

    {
        SdlSoundLibrary library;
        SoundOutput output(library, settings, reporter);
        ASSERT_TRUE(output.Snd_Start("Microsoft DirectSound"));
        MixProgress progress;
        library.setMixObserver(progress.observer());
        output.Snd_Play(Sample::Got);
        ASSERT_EQ(library.driverName(), "disk");
        // Waits for the mixer to play the sample to its end, not for a length of time.
        progress.waitUntilSilent(library);
        library.setMixObserver(nullptr);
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

// Reads SDL's disk output from a named pipe until a beep comes through, then hangs up, which is
// to the program what a sound server going away is.
class PipeListener {
  public:
    explicit PipeListener(std::filesystem::path path)
        : m_thread([this, path] {
              const int fd = ::open(path.c_str(), O_RDONLY);  // waits for the device to open
              std::int16_t buffer[1024];
              ssize_t got = 0;
              while (fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0) {
                  bool sound = false;
                  for (ssize_t i = 0; i < got / 2; ++i) {
                      sound = sound || buffer[i] != 0;
                  }
                  if (sound) {
                      heard = true;
                      break;
                  }
              }
              if (fd >= 0) {
                  ::close(fd);
              }
          }) {}
    ~PipeListener() { m_thread.join(); }
    std::atomic<bool> heard{false};

  private:
    std::thread m_thread;
};

TEST_F(SoundLibraryTest, ALostDeviceComesBackForTheNextBeeps) {
    const auto pipe = dir.path() / "out.pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ScopedEnv env("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", pipe.string());
    // A write into a pipe nobody reads must fail, not end the test.
    const auto oldPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    dir.writeSoundFolder({}, 3000);
    {
        // The demand for a device ends (300 ms after a beep) before the next attempt is due
        // (1000 ms after a loss), so no open waits on the pipe once the test is done.
        SdlSoundLibrary library(sound::LifetimeTimes{std::chrono::milliseconds(300),
                                                     std::chrono::milliseconds(1000),
                                                     std::chrono::milliseconds(10)});
        DeviceEvents events;
        library.setDeviceObserver(events.observer());
        SoundOutput output(library, settings, reporter);
        ASSERT_TRUE(output.Snd_Start("Microsoft DirectSound"));
        {
            PipeListener listener(pipe);
            output.Snd_Play(Sample::Got);
            ASSERT_TRUE(events.waitFor(sound::AudioDevice::Event::Opened));
            // The listener hangs up once it has heard the beep.
            ASSERT_TRUE(events.waitFor(sound::AudioDevice::Event::Lost));
            EXPECT_TRUE(listener.heard);
        }
        EXPECT_FALSE(library.deviceOpen());
        // A new listener is there; the next beeps reopen the device quietly.
        PipeListener listener(pipe);
        while (events.count(sound::AudioDevice::Event::Opened) < 2) {
            output.Snd_Play(Sample::Miss);
            events.waitFor(sound::AudioDevice::Event::Opened, 2, std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(events.waitFor(sound::AudioDevice::Event::Opened, 2));
        EXPECT_TRUE(reporter.messages.empty());
        ASSERT_TRUE(events.waitFor(sound::AudioDevice::Event::Lost, 2));
        EXPECT_TRUE(listener.heard);
        output.Snd_Release();
    }
    std::signal(SIGPIPE, oldPipeHandler);
}

}  // namespace
}  // namespace mr::test
