// The sound layer's decisions, seen through the calls it makes into the library.

#include "sound/sound_output.h"

#include "sound/sound_drivers.h"
#include "sound_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mr::test {
namespace {

using sound::SoundOutput;

class SoundOutputTest : public ::testing::Test {
  protected:
    MemorySettings settings;
    RecordingReporter reporter{settings};
    RecordingLibrary library;
    SoundOutput output{library, settings, reporter};

    // Builds the expected load lines from sampleNames(), so a test that compares them also pins
    // the order of loading.
    std::vector<std::string> loadCalls() const {
        std::vector<std::string> calls;
        for (const std::string& name : sampleNames()) {
            calls.push_back("load Sound/" + name);
        }
        return calls;
    }
};

TEST_F(SoundOutputTest, NoSoundTouchesNothingButTheReleases) {
    EXPECT_TRUE(output.Snd_Start("(no sound)"));
    EXPECT_FALSE(output.soundEnabled());
    EXPECT_EQ(settings.values.at("SoundMode"), "2");

    output.Snd_Play(Sample::Got);
    output.play(Sample::Gameover);
    output.Snd_Silence();
    output.silence();
    EXPECT_TRUE(library.calls.empty());

    output.Snd_Release();
    // Nothing was loaded, so all six handles still have id 0. Release passes them to the library
    // anyway and then closes it.
    const std::vector<std::string> releases = {"free 0", "free 0", "free 0", "free 0",
                                               "free 0", "free 0", "close"};
    EXPECT_EQ(library.calls, releases);
}

// One row pairs the text given to Snd_Start with the setting it must store and the library call it
// must cause. The two numbers are separate codes: "Microsoft DirectSound" stores 0 but asks for
// output 2.
struct DriverCase {
    const char* entry;
    const char* storedMode;
    const char* outputCall;
    friend void PrintTo(const DriverCase& c, std::ostream* os) { *os << c.entry; }
};

class DriverChoice : public SoundOutputTest, public ::testing::WithParamInterface<DriverCase> {};

TEST_P(DriverChoice, StoresTheCodeAndStartsTheChosenOutput) {
    const DriverCase& c = GetParam();
    EXPECT_TRUE(output.Snd_Start(c.entry));
    EXPECT_TRUE(output.soundEnabled());
    EXPECT_EQ(settings.values.at("SoundMode"), c.storedMode);

    // The whole call list is compared, so an extra, missing or reordered call fails: output first,
    // then init, then the six loads.
    std::vector<std::string> expected = {c.outputCall, "init 22050 64"};
    for (const std::string& load : loadCalls()) {
        expected.push_back(load);
    }
    EXPECT_EQ(library.calls, expected);
    EXPECT_TRUE(reporter.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Entries, DriverChoice,
                         ::testing::Values(DriverCase{"Microsoft DirectSound", "0", "output 2"},
                                           DriverCase{"Windows MultiMedia", "1", "output 1"}),
                         [](const auto& info) {
                             // The names come from the stored mode because the entries contain
                             // spaces, which GoogleTest does not allow in test names.
                             return "Mode" + std::string(info.param.storedMode);
                         });

TEST_F(SoundOutputTest, UnknownEntryChangesNothingAndGoesOn) {
    // The trailing space makes this a different entry, as matching is exact. Both calls still
    // return true, so an unknown entry does not stop the program.
    EXPECT_TRUE(output.Snd_Start("Microsoft DirectSound "));
    EXPECT_TRUE(output.Snd_Start(""));
    EXPECT_FALSE(output.soundEnabled());
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_TRUE(library.calls.empty());
}

TEST_F(SoundOutputTest, PlayAndSilenceReachTheLibraryOnceStarted) {
    ASSERT_TRUE(output.Snd_Start("Microsoft DirectSound"));
    // Drops the eight start-up calls so that only playing and stopping are compared.
    library.calls.clear();

    // Handles come out 1..6 in load order, so each sample plays its own file.
    output.Snd_Play(Sample::Movedown);
    output.play(Sample::Got);
    output.Snd_Play(Sample::Got);
    output.silence();
    const std::vector<std::string> expected = {"play 6", "play 2", "play 2", "stop"};
    EXPECT_EQ(library.calls, expected);
}

TEST_F(SoundOutputTest, ReleaseFreesInLoadOrderThenClosesAndForgetsTheHandles) {
    // A missing file uses up no id. Miss is third in load order, so the handles become 1, 2, 0, 3,
    // 4, 5.
    library.missing = {"Sound/Miss.wav"};
    ASSERT_TRUE(output.Snd_Start("Windows MultiMedia"));
    library.calls.clear();

    output.Snd_Release();
    const std::vector<std::string> expected = {"free 1", "free 2", "free 0", "free 3",
                                               "free 4", "free 5", "close"};
    EXPECT_EQ(library.calls, expected);
    // Gameover had id 1 before the release, so an empty handle here shows that it was forgotten.
    EXPECT_TRUE(output.handle(Sample::Gameover).empty());
}

TEST_F(SoundOutputTest, MissingGameoverTakesTheFailurePathInOrder) {
    library.missing = {"Sound/Gameover.wav"};
    EXPECT_FALSE(output.Snd_Start("Microsoft DirectSound"));

    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0].title, "Error");
    EXPECT_EQ(reporter.messages[0].text,
              "Sound folder unproperly installed. Please reinstall the game.");
    EXPECT_EQ(reporter.endRequests, 1);

    // The driver code first, the message, then the two values, then the request to end.
    const std::vector<std::pair<std::string, std::string>> writes = {
        {"SoundMode", "0"}, {"SoundMode", "-1"}, {"SplashScreen", "1"}};
    EXPECT_EQ(settings.writes, writes);
    // The reporter notes how many settings were written when it was called, which ties the two
    // separate records into one order: one write before the message, all three before the end
    // request.
    EXPECT_EQ(reporter.writesBeforeMessage, 1u);
    EXPECT_EQ(reporter.writesBeforeEnd, 3u);
    // Every sample was still tried before the check.
    EXPECT_EQ(library.calls.size(), 2u + 6u);
}

// Only a missing Gameover.wav leads to the failure path. Other samples that are absent just leave
// their own handles empty.
TEST_F(SoundOutputTest, OtherMissingSamplesStaySilentWithoutAMessage) {
    library.missing = {"Sound/Got.wav", "Sound/Movedown.wav"};
    EXPECT_TRUE(output.Snd_Start("Microsoft DirectSound"));
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_EQ(reporter.endRequests, 0);
    EXPECT_TRUE(output.handle(Sample::Got).empty());
    EXPECT_TRUE(output.handle(Sample::Movedown).empty());
    EXPECT_FALSE(output.handle(Sample::Moveup).empty());
}

}  // namespace
}  // namespace mr::test
