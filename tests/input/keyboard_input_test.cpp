/*
 * Feeds key codes to KeyboardInput and checks the button calls it makes, the arrow flags it keeps
 * and the pressed pictures it hides. Stored settings have to be in place before
 * KeyConfig::startUp, which turns them into the bindings that the input reads. RecordingButtons
 * takes the device's place in the KeyInputTest cases and lists each press as "NW+" and each
 * release as "NW-". The last test passes the device itself and looks at the pictures in the shared
 * LcdModel instead.
 */
#include "input/keyboard_input.h"

#include "device_fixture.h"
#include "fakes.h"
#include "recording_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mr::test {
namespace {

constexpr std::uint16_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

// A step is a key-down (positive code) or a key-up (negative code).
struct KeyScript {
    const char* what;
    std::vector<int> steps;
    std::vector<std::string> calls;
};

class KeyInputTest : public ::testing::Test {
  protected:
    KeyInputTest() { dressModel(lcd); }

    // Makes a new KeyboardInput on every call, so arrows held at the end of one script do not leak
    // into the next. The recorder belongs to the fixture and keeps its calls, so a test that runs
    // several scripts clears it in between.
    std::vector<std::string> run(const std::vector<int>& steps) {
        keys.startUp();
        KeyboardInput input(buttons, lcd, keys);
        for (int step : steps) {
            // A step of 0 takes the else branch and becomes a key-up with code 0.
            if (step > 0) {
                input.FormKeyDown(static_cast<std::uint16_t>(step));
            } else {
                input.FormKeyUp(static_cast<std::uint16_t>(-step));
            }
        }
        return buttons.calls;
    }

    MemorySettings settings;
    KeyConfig keys{settings};
    LcdModel lcd;
    RecordingButtons buttons;
};

using Calls = std::vector<std::string>;

TEST_F(KeyInputTest, DefaultBindingsAndArrowPairs) {
    // While two neighbouring arrows are held, a key-down presses their corner, even a repeat or an
    // unbound key: Left, Up, Up, Up gives "NW+" three times. The Game A key is tested before the
    // pair, so it still gives "Game A+". The SE key is tested after it, so its press becomes
    // "NW+", while its release looks at the binding alone and gives "SE-". Letting go of an arrow
    // makes no release call.
    const std::vector<KeyScript> scripts = {
        {"Q press and release", {81, -81}, {"NW+", "NW-"}},
        {"1 presses Game A", {49}, {"Game A+"}},
        {"every default key",
         {49, -49, 50, -50, 51, -51, 80, -80, 65, -65, 76, -76},
         {"Game A+", "Game A-", "Game B+", "Game B-", "Time+", "Time-", "NE+", "NE-", "SW+", "SW-",
          "SE+", "SE-"}},
        {"an unbound key", {90, -90}, {}},
        {"Left alone", {kLeft, kLeft, -kLeft}, {}},
        {"Left then Up, Up repeating, Up released, then Down",
         {kLeft, kUp, kUp, kUp, -kUp, kDown},
         {"NW+", "NW+", "NW+", "SW+"}},
        {"Right with Up is NE", {kRight, kUp}, {"NE+"}},
        {"Down with Right is SE", {kDown, kRight}, {"SE+"}},
        {"Left, Up, Right and an unbound key: NW is tested first",
         {kLeft, kUp, kRight, 90},
         {"NW+", "NW+", "NW+"}},
        {"the SE key under Left and Up presses NW but releases SE",
         {kLeft, kUp, 76, -76},
         {"NW+", "NW+", "SE-"}},
        {"the Game A key under Left and Up is Game A", {kLeft, kUp, 49}, {"NW+", "Game A+"}},
        {"after both arrows are up the pair is gone", {kLeft, kUp, -kLeft, -kUp, 90}, {"NW+"}},
        {"Shift unbound, then Q", {16, 81, -16, -81}, {"NW+", "NW-"}},
    };
    for (const KeyScript& script : scripts) {
        SCOPED_TRACE(script.what);
        // Without this, the calls of earlier scripts would be compared too.
        buttons.calls.clear();
        EXPECT_EQ(run(script.steps), script.calls);
    }
}

TEST_F(KeyInputTest, TheLowerBindingWinsWhenTwoShareAKey) {
    settings.values = {{"Key1", "27"}, {"Key4", "27"}};  // Game A and NW both on Q
    // Both bindings hold code 81, but just the first match acts, on the release as well as on the
    // press, so NW gets no call at all.
    EXPECT_EQ(run({81, -81}), (Calls{"Game A+", "Game A-"}));
}

TEST_F(KeyInputTest, ShiftBoundToTimePressesBothWithShiftQ) {
    // Index 39 is Shift, code 16. It must act as a key of its own without changing what Q does.
    settings.values = {{"Key3", "39"}};
    EXPECT_EQ(run({16, 81, -81, -16}), (Calls{"Time+", "NW+", "NW-", "Time-"}));
}

TEST_F(KeyInputTest, AnOutOfRangeBindingDrivesNothing) {
    settings.values = {{"Key1", "0"}};
    // Index 0 leaves the binding's KeyCode at 0, and the last step sends exactly that code. It
    // must not count as a match, and neither may the default key 49.
    EXPECT_EQ(run({49, -49, 0}), Calls{});
}

TEST_F(KeyInputTest, ArrowReleaseHidesThePressedPicturesOfItsSide) {
    struct Case {
        std::uint16_t arrow;
        std::vector<El> hidden;
    };
    const std::vector<El> pictures = {El::btn_1_nw_down, El::btn_2_ne_down, El::btn_3_sw_down,
                                      El::btn_4_se_down};
    const std::vector<Case> cases = {
        {kLeft, {El::btn_1_nw_down, El::btn_3_sw_down}},
        {kUp, {El::btn_1_nw_down, El::btn_2_ne_down}},
        {kRight, {El::btn_2_ne_down, El::btn_4_se_down}},
        {kDown, {El::btn_3_sw_down, El::btn_4_se_down}},
    };
    keys.startUp();
    KeyboardInput input(buttons, lcd, keys);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        // Shown again for each arrow, because the case before has hidden two of them.
        for (El e : pictures) {
            lcd.setVisible(e, true);
        }
        // Belongs to no side, so it shows that an arrow's release leaves other pictures alone.
        lcd.setVisible(El::btn_game_a_down, true);
        input.FormKeyDown(c.arrow);
        input.FormKeyUp(c.arrow);
        for (El e : pictures) {
            const bool shouldHide =
                std::find(c.hidden.begin(), c.hidden.end(), e) != c.hidden.end();
            // Left, for example, hides NW and SW, the two on its side, and must leave NE and SE
            // showing.
            EXPECT_EQ(lcd.visible(e), !shouldHide) << elementName(e);
        }
        EXPECT_TRUE(lcd.visible(El::btn_game_a_down));
    }
    // One arrow at a time makes no pair, so the pictures change without a single button call.
    EXPECT_TRUE(buttons.calls.empty());
}

TEST_F(KeyInputTest, ArrowFlagsFollowTheirKeys) {
    keys.startUp();
    KeyboardInput input(buttons, lcd, keys);
    input.FormKeyDown(kLeft);
    input.FormKeyDown(kDown);
    EXPECT_TRUE(input.ArrowLeftHeld && input.ArrowDownHeld);
    EXPECT_FALSE(input.ArrowUpHeld || input.ArrowRightHeld);
    input.FormKeyUp(kLeft);
    EXPECT_FALSE(input.ArrowLeftHeld);
    EXPECT_TRUE(input.ArrowDownHeld);
    // Down is still held at this point and gets no key-up; the call alone has to drop its flag.
    input.clearArrows();
    EXPECT_FALSE(input.ArrowDownHeld);
}

// Built on the device itself, each key reaches that button's own operations.
class KeysOnDevice : public DeviceFixture {};

TEST_F(KeysOnDevice, EachDefaultKeyDrivesItsButton) {
    KeyConfig keys(settings);
    keys.startUp();
    // The device goes in where the tests above pass the recorder, so the same key path ends in
    // real button operations.
    KeyboardInput input(device, lcd, keys);
    const std::vector<std::pair<std::uint16_t, El>> cases = {
        {49, El::btn_game_a_down}, {50, El::btn_game_b_down}, {51, El::btn_time_down},
        {81, El::btn_1_nw_down},   {80, El::btn_2_ne_down},   {65, El::btn_3_sw_down},
        {76, El::btn_4_se_down},
    };
    for (const auto& [key, pressed] : cases) {
        SCOPED_TRACE(elementName(pressed));
        input.FormKeyDown(key);
        // The pressed picture appears on key-down and has to be gone after the key-up, which shows
        // that both halves reached the same button.
        EXPECT_TRUE(lcd.visible(pressed));
        input.FormKeyUp(key);
        EXPECT_FALSE(lcd.visible(pressed));
    }
}

}  // namespace
}  // namespace mr::test
