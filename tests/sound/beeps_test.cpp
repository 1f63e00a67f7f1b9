// Our beep generator: the notes it renders and the wave files it writes.

#include "beeps.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace mr::test {
namespace {

TEST(Beeps, NotesAndRestsLastTheirLengthAndStayInRange) {
    // 22050 Hz: 100 ms is 2205 samples, 20 ms 441.
    const std::vector<std::int16_t> tune = beeps::renderTune({{2000, 100}, {0, 20}, {3000, 100}});
    ASSERT_EQ(tune.size(), 2205u + 441u + 2205u);
    EXPECT_TRUE(std::all_of(tune.begin() + 2205, tune.begin() + 2205 + 441,
                            [](std::int16_t s) { return s == 0; }));
    // Soft edges: each note starts and ends at zero, but is loud in the middle.
    EXPECT_EQ(tune.front(), 0);
    EXPECT_EQ(tune[2204], 0);
    const auto [low, high] = std::minmax_element(tune.begin(), tune.begin() + 2205);
    EXPECT_GT(*high, 8000);
    EXPECT_LT(*low, -8000);
}

TEST(Beeps, WaveFileDecodesAsSixteenBitMonoPcm) {
    const std::vector<std::int16_t> samples = beeps::renderTune({{1000, 50}});
    const std::vector<std::uint8_t> bytes = beeps::waveFile(samples);

    SDL_AudioSpec wave;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_NE(SDL_LoadWAV_RW(memory, 1, &wave, &buffer, &length), nullptr) << SDL_GetError();
    EXPECT_EQ(wave.freq, 22050);
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.format, AUDIO_S16LSB);
    ASSERT_EQ(length, samples.size() * 2);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), reinterpret_cast<Sint16*>(buffer)));
    SDL_FreeWAV(buffer);
}

}  // namespace
}  // namespace mr::test
