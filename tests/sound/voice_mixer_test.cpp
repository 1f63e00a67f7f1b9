// The mixer of our own: voices add up, clip at the 16-bit range, end by themselves, and the
// stops and the voice limit do what the sound layer relies on.

#include "sound/voice_mixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace mr::test {
namespace {

using sound::Pcm;
using sound::VoiceMixer;

std::shared_ptr<const Pcm> constant(std::int16_t value, int frames) {
    return std::make_shared<const Pcm>(static_cast<std::size_t>(frames) * 2, value);
}

std::vector<std::int16_t> mixFrames(VoiceMixer& mixer, int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, 12345);
    mixer.mix(out.data(), frames);
    return out;
}

TEST(VoiceMixer, VoicesAddUpAndEndWhereTheirSampleEnds) {
    VoiceMixer mixer(64);
    ASSERT_TRUE(mixer.start(constant(1000, 3)));
    ASSERT_TRUE(mixer.start(constant(-300, 5)));
    // Frames 0-2: both (700); 3-4: the second alone; 5: silence.
    const std::vector<std::int16_t> out = mixFrames(mixer, 6);
    const std::vector<std::int16_t> expected = {700,  700,  700,  700,  700, 700,
                                                -300, -300, -300, -300, 0,   0};
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(mixer.sounding());
    EXPECT_EQ(mixFrames(mixer, 2), std::vector<std::int16_t>(4, 0));
}

TEST(VoiceMixer, AVoiceGoesOnInTheNextBuffer) {
    VoiceMixer mixer(64);
    ASSERT_TRUE(mixer.start(std::make_shared<const Pcm>(Pcm{1, 1, 2, 2, 3, 3})));
    EXPECT_EQ(mixFrames(mixer, 2), (std::vector<std::int16_t>{1, 1, 2, 2}));
    EXPECT_TRUE(mixer.sounding());
    EXPECT_EQ(mixFrames(mixer, 2), (std::vector<std::int16_t>{3, 3, 0, 0}));
    EXPECT_FALSE(mixer.sounding());
}

TEST(VoiceMixer, SumsClipAtTheSixteenBitRange) {
    VoiceMixer mixer(64);
    mixer.start(constant(30000, 1));
    mixer.start(constant(10000, 1));
    EXPECT_EQ(mixFrames(mixer, 1), (std::vector<std::int16_t>{32767, 32767}));
    mixer.start(constant(-30000, 1));
    mixer.start(constant(-10000, 1));
    EXPECT_EQ(mixFrames(mixer, 1), (std::vector<std::int16_t>{-32768, -32768}));
}

TEST(VoiceMixer, APlaybackBeyondTheLastVoiceIsDropped) {
    VoiceMixer mixer(3);
    const auto pcm = constant(1, 10);
    EXPECT_TRUE(mixer.start(pcm));
    EXPECT_TRUE(mixer.start(pcm));
    EXPECT_TRUE(mixer.start(pcm));
    EXPECT_FALSE(mixer.start(pcm));
    EXPECT_EQ(mixer.voiceCount(), 3);
    EXPECT_EQ(mixFrames(mixer, 1)[0], 3);
    // An empty sample never takes a voice.
    mixer.stopAll();
    EXPECT_FALSE(mixer.start(std::make_shared<const Pcm>()));
    EXPECT_FALSE(mixer.start(nullptr));
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST(VoiceMixer, StopsTakeAllVoicesOrOneSamplesVoices) {
    VoiceMixer mixer(64);
    const auto a = constant(5, 10);
    const auto b = constant(7, 10);
    mixer.start(a);
    mixer.start(b);
    mixer.start(a);
    mixer.stop(a.get());
    EXPECT_EQ(mixer.voiceCount(), 1);
    EXPECT_EQ(mixFrames(mixer, 1)[0], 7);
    mixer.stopAll();
    EXPECT_EQ(mixFrames(mixer, 1), std::vector<std::int16_t>(2, 0));
}

TEST(VoiceMixer, WaitingPlaybacksGoOnlyWhenANewerOneOvertookThem) {
    // Playbacks that no device has taken yet, when one comes at last: the newest plays with
    // those that came within 250 ms before it, however long they all waited; one already
    // sounding is never cut.
    using namespace std::chrono_literals;
    const auto t0 = VoiceMixer::Clock::now();
    const struct {
        const char* name;
        std::vector<std::chrono::milliseconds> waiting;  // start times of values 10, 100, 1000
        int heard;
    } cases[] = {
        {"one alone, however late", {0ms}, 10},
        {"two together", {0ms, 250ms}, 110},
        {"the older overtaken", {0ms, 251ms}, 100},
        {"the two older overtaken", {0ms, 1000ms, 1500ms}, 1000},
        {"the oldest overtaken, two together", {0ms, 1000ms, 1200ms}, 1100},
        {"started out of order", {1500ms, 0ms}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceMixer mixer(64);
        mixer.start(constant(1, 100), t0 - 10s);
        mixFrames(mixer, 1);  // sounding since long before
        int value = 10;
        for (const auto at : c.waiting) {
            mixer.start(constant(static_cast<std::int16_t>(value), 100), t0 + at);
            value *= 10;
        }
        EXPECT_EQ(mixFrames(mixer, 1)[0], 1 + c.heard);
        EXPECT_EQ(mixFrames(mixer, 1)[0], 1 + c.heard) << "the next mix plays the same";
    }
}

TEST(VoiceMixer, TheObserverSeesEachMixAndMayAskTheMixer) {
    VoiceMixer mixer(64);
    int mixes = 0;
    int sounding = -1;
    mixer.setMixObserver([&](const std::int16_t* frames, int count) {
        ++mixes;
        EXPECT_EQ(count, 4);
        EXPECT_EQ(frames[0], 9);
        sounding = mixer.voiceCount();  // would deadlock if called under the mixer's lock
    });
    mixer.start(constant(9, 4));
    mixFrames(mixer, 4);
    EXPECT_EQ(mixes, 1);
    EXPECT_EQ(sounding, 0);
}

}  // namespace
}  // namespace mr::test
