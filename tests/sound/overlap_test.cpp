// Two beeps on SDL's disk driver: both reach the output, overlapping, the second where it was
// started, and Snd_Silence ends them. The test follows the mixer's own progress (an observer
// counts the frames it has written), so it waits on the audio thread, never on the clock.

#include "beeps.h"
#include "sound/sdl_sound_library.h"
#include "sound/sound_output.h"
#include "sound_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

namespace mr::test {
namespace {

using sound::SdlSoundLibrary;
using sound::SoundOutput;

constexpr std::size_t kFramesPer30Ms = beeps::kSampleRate * 30 / 1000;  // 661

std::vector<std::int16_t> leftChannel(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> left(bytes.size() / 4);
    for (std::size_t i = 0; i < left.size(); ++i) {
        std::memcpy(&left[i], bytes.data() + 4 * i, 2);
    }
    return left;
}

std::size_t firstSound(const std::vector<std::int16_t>& samples, std::size_t from = 0) {
    while (from < samples.size() && samples[from] == 0) {
        ++from;
    }
    return from;
}

class DiskOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        got = beeps::renderTune({{1500, 200}});
        moveup = beeps::renderTune({{700, 200}});
        beeps::writeWaveFile((dir.path() / "Sound" / "Got.wav").string(), got);
        beeps::writeWaveFile((dir.path() / "Sound" / "Moveup.wav").string(), moveup);
        dir.writeSoundFolder({"Got.wav", "Moveup.wav"});
        leading(got);
        leading(moveup);
    }
    // Our tones open with a few silent samples (the soft edge); skip them when comparing.
    static void leading(std::vector<std::int16_t>& tone) {
        tone.erase(tone.begin(), tone.begin() + static_cast<long>(firstSound(tone)));
    }

    ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
    ScratchDir dir;
    std::filesystem::path out = dir.path() / "out.raw";
    ScopedEnv file{"SDL_DISKAUDIOFILE", out.string()};
    MemorySettings settings;
    RecordingReporter reporter{settings};
    std::vector<std::int16_t> got;
    std::vector<std::int16_t> moveup;
    MixProgress progress;
};

TEST_F(DiskOutput, TwoBeepsThirtyMillisecondsApartOverlapAndSilenceEndsThem) {
    std::size_t firstPlay = 0;
    std::size_t secondPlay = 0;
    std::size_t silenced = 0;
    {
        SdlSoundLibrary library;
        SoundOutput output(library, settings, reporter);
        ASSERT_TRUE(output.Snd_Start("Microsoft DirectSound"));
        library.setMixObserver(progress.observer());

        // The device opens for this first beep, so it starts the output.
        firstPlay = progress.now();
        output.Snd_Play(Sample::Got);
        ASSERT_EQ(library.driverName(), "disk");
        secondPlay = progress.waitFor(firstPlay + kFramesPer30Ms);
        output.Snd_Play(Sample::Moveup);
        // Both end after 200 ms; then one more sounding pair that the stop cuts short.
        const std::size_t bothOver = progress.waitFor(secondPlay + got.size() + 2048);
        output.Snd_Play(Sample::Got);
        output.Snd_Play(Sample::Moveup);
        progress.waitFor(bothOver + 1024);
        output.Snd_Silence();
        silenced = progress.now();
        progress.waitFor(silenced + 4096);
        library.setMixObserver(nullptr);
        output.Snd_Release();  // closes the device, which flushes the file
    }

    const std::vector<std::int16_t> left = leftChannel(out);
    // The first beep starts in the first buffer mixed after its play.
    const std::size_t onset1 = firstSound(left);
    ASSERT_LT(onset1, left.size());
    EXPECT_GE(onset1, firstPlay);
    EXPECT_LE(onset1, firstPlay + 2048);
    // Until the second beep joins, the output is the first alone; from then on, the sum.
    std::size_t onset2 = onset1;
    while (onset2 - onset1 < got.size() && std::abs(left[onset2] - got[onset2 - onset1]) <= 2) {
        ++onset2;
    }
    const std::size_t apart = onset2 - onset1;
    EXPECT_GE(apart, kFramesPer30Ms) << "the second beep came early";
    EXPECT_LE(apart, (secondPlay - firstPlay) + 2048) << "the second beep came late";
    int offSum = 0;
    for (std::size_t i = onset2; i < onset1 + got.size(); ++i) {
        const int expected = got[i - onset1] + moveup[i - onset2];
        offSum += std::abs(left[i] - expected) > 3;
    }
    EXPECT_EQ(offSum, 0) << "the two beeps do not add up where they overlap";
    // After the stop, silence (from the next buffer on) though both were meant to sound 200 ms.
    ASSERT_GT(left.size(), silenced + 2048);
    EXPECT_NE(firstSound(left, onset1 + got.size() + 1), left.size()) << "the third pair is gone";
    EXPECT_EQ(firstSound(left, silenced + 1024), left.size()) << "sound after Snd_Silence";
}

}  // namespace
}  // namespace mr::test
