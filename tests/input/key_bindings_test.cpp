/*
 * Tests the key-name table, the step from an index to a key code, and what KeyConfig does at
 * start-up and for the button hints. A binding pairs a KeyIndex, valid from 1 to 40, with the
 * KeyCode that AssignWord derives from it. The KeyConfig tests fill a MemorySettings first and
 * call startUp afterwards, because that call reads Key1 to Key7, writes them back and refreshes
 * the hints. They then compare the recorded writes, the codes and the hint texts.
 */
#include "input/key_bindings.h"

#include "fakes.h"
#include "windows/keys_form.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace mr::test {
namespace {

using Writes = std::vector<std::pair<std::string, std::string>>;

TEST(KeyNames, FortyNamesInListOrder) {
    const KeyNameList names = buildKeyNames();
    // The list counts from 1: digit d sits at d + 1 and the letters follow from 11, so 'Q', the
    // 17th letter, is at 27.
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "'0'"},         {2, "'1'"},          {10, "'9'"},        {11, "'A'"},
        {26, "'P'"},        {27, "'Q'"},         {36, "'Z'"},        {37, "'alt' key"},
        {38, "'ctrl' key"}, {39, "'shift' key"}, {40, "'spacebar'"},
    };
    for (const auto& [index, name] : expected) {
        EXPECT_EQ(names[index], name) << index;
    }
    // Covers the digits and letters the samples above skip: a quote, one character and a quote
    // make 3.
    for (int index = 1; index <= 36; ++index) {
        EXPECT_EQ(names[index].size(), 3u) << index;
    }
}

TEST(KeyNames, AssignWordGivesEachIndexItsKeyCode) {
    const std::vector<std::pair<int, int>> cases = {
        {1, 48},  {2, 49},  {10, 57}, {11, 65}, {26, 80}, {27, 81},
        {36, 90}, {37, 18}, {38, 17}, {39, 16}, {40, 32},
    };
    // Digits give 47 + index and letters 54 + index, so index 1 gives 48 and index 27 gives 81.
    // The last four follow no such rule.
    for (const auto& [index, code] : cases) {
        KeyBinding entry{index, 0};
        TKeysForm::AssignWord(4, entry);  // needs no dialog
        EXPECT_EQ(entry.KeyCode, code) << index;
        EXPECT_EQ(entry.KeyIndex, index);
    }
}

TEST(KeyNames, AssignWordLeavesTheCodeAloneForAnIndexOutOfRange) {
    // 0 and 41 lie just outside the valid range; INT_MIN and INT_MAX would expose arithmetic done
    // on the index before the range check.
    for (int index : {0, -1, 41, INT_MAX, INT_MIN}) {
        KeyBinding entry{index, 81};
        AssignWord(1, entry);
        EXPECT_EQ(entry.KeyCode, 81) << index;
        // A second start value is needed: 81 shows that an old code is not cleared, 0 that no code
        // is made up.
        KeyBinding fresh{index, 0};
        AssignWord(1, fresh);
        EXPECT_EQ(fresh.KeyCode, 0) << index;
    }
}

TEST(KeyConfigStartUp, EmptyStoreGetsTheDefaultsWrittenBack) {
    MemorySettings settings;
    KeyConfig keys(settings);
    keys.startUp();
    EXPECT_EQ(settings.writes, (Writes{{"Key1", "2"},
                                       {"Key2", "3"},
                                       {"Key3", "4"},
                                       {"Key4", "27"},
                                       {"Key5", "26"},
                                       {"Key6", "11"},
                                       {"Key7", "22"}}));
    // Follows from the default indices: Key4 holds 27, which is 'Q', so its code is 81.
    const std::vector<int> codes = {49, 50, 51, 81, 80, 65, 76};  // 1 2 3 Q P A L
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(keys.binding(n).KeyCode, codes[n - 1]) << n;
    }
}

TEST(KeyConfigStartUp, StoredValuesAreKeptAndBadOnesHandled) {
    MemorySettings settings;
    // Key4 and Key6 are left out on purpose, so the same run also covers single missing entries,
    // which get their defaults.
    settings.values = {
        {"Key1", "40"}, {"Key2", "abc"}, {"Key3", "0"}, {"Key5", "41"}, {"Key7", "-3"}};
    KeyConfig keys(settings);
    keys.startUp();
    // Text that is no integer reads as the default; numbers out of range are kept as they are.
    EXPECT_EQ(settings.writes, (Writes{{"Key1", "40"},
                                       {"Key2", "3"},
                                       {"Key3", "0"},
                                       {"Key4", "27"},
                                       {"Key5", "41"},
                                       {"Key6", "11"},
                                       {"Key7", "-3"}}));
    EXPECT_EQ(keys.binding(1).KeyCode, 32);
    EXPECT_EQ(keys.binding(2).KeyCode, 50);
    // The indices 0, 41 and -3 stay in the store, but AssignWord finds no code for them and the
    // binding keeps 0.
    EXPECT_EQ(keys.binding(3).KeyCode, 0);
    EXPECT_EQ(keys.binding(5).KeyCode, 0);
    EXPECT_EQ(keys.binding(7).KeyCode, 0);
}

TEST(ButtonHints, DefaultTextsForTheEightHotspots) {
    MemorySettings settings;
    KeyConfig keys(settings);
    ButtonHintList seen{};
    int refreshes = 0;
    // The observer has to be in place before startUp, since the one refresh counted below happens
    // inside that call.
    keys.setHintObserver([&](const ButtonHintList& hints) {
        seen = hints;
        ++refreshes;
    });
    keys.startUp();
    const ButtonHintList expected{{
        {El::btn_game_a_top, "click or press '1' to start game A (hold to view highscore)"},
        {El::btn_game_b_top, "click or press '2' to start game B (hold to view highscore)"},
        {El::btn_time_top, "click or press '3' to switch mode"},
        {El::btn_set_top, "button disabled"},
        {El::btn_1_nw_top, "click or press 'Q' or arrow keys"},
        {El::btn_2_ne_top, "click or press 'P' or arrow keys"},
        {El::btn_3_sw_top, "click or press 'A' or arrow keys"},
        {El::btn_4_se_top, "click or press 'L' or arrow keys"},
    }};
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(keys.hints(), expected);
}

TEST(ButtonHints, FollowTheBindingsAtEachRefresh) {
    MemorySettings settings;
    settings.values = {{"Key3", "37"}, {"Key4", "99"}};
    KeyConfig keys(settings);
    keys.startUp();
    // Hints count from 0 and bindings from 1, so Key3 is hints()[2]. The disabled btn_set_top
    // takes slot 3, which moves Key4 to hints()[4].
    EXPECT_EQ(keys.hints()[2].text, "click or press 'alt' key to switch mode");
    // A stored index that names no key must not index past the names.
    EXPECT_EQ(keys.hints()[4].text, "click or press (no key) or arrow keys");

    // Only the index is changed here, so the new text shows that a hint is built from KeyIndex and
    // not from KeyCode.
    keys.binding(1).KeyIndex = 40;
    keys.RefreshButtonHints();
    EXPECT_EQ(keys.hints()[0].text,
              "click or press 'spacebar' to start game A (hold to view highscore)");
}

}  // namespace
}  // namespace mr::test
