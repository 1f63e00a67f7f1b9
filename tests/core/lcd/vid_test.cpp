// The LCD element model, its tables and the Vid_ operations.
#include "core/lcd/vid.h"

#include "device_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

namespace mr::test {
namespace {

using Names = std::set<std::string>;

// gtest builds a new fixture object for each TEST_F, so a test starts from a freshly dressed model
// and may leave its flags and pictures in whatever state it likes.
class Lcd : public ::testing::Test {
  protected:
    Lcd() { dressModel(lcd); }
    // Collects names by the visible flag, not by whether a picture is present, and as a set, so
    // comparisons ignore the stacking order. The four digit slots stay out of it: ShowAllOnAndOff
    // expects an empty result while they are visible. Their content is checked through panelText
    // instead.
    Names lit() const {
        Names result;
        for (El e : lcdFigures()) {
            if (lcd.visible(e)) {
                result.emplace(elementName(e));
            }
        }
        return result;
    }
    LcdModel lcd;
};

// The four-digit display: modulo 10000, leading zeros blank, slot 4 always a digit; a negative
// value (only an edited high score can be one) shows as 0.
TEST_F(Lcd, PanelScoreTable) {
    // 12345 modulo 10000 gives 2345, and 10005 gives 5, whose zeros in front are blanked like
    // those of a plain 5. The sign has to be looked at before the remainder is taken, since -12345
    // must show 0 and not 2345. INT_MIN is listed because it has no positive counterpart in an
    // int, so negating it first would overflow.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "   0"},     {7, "   7"},     {10, "  10"},     {99, "  99"},      {100, " 100"},
        {999, " 999"},   {1000, "1000"},  {1005, "1005"},   {9999, "9999"},    {10000, "   0"},
        {10005, "   5"}, {12345, "2345"}, {25000, "5000"},  {20010, "  10"},   {INT_MAX, "3647"},
        {-1, "   0"},    {-9999, "   0"}, {-12345, "   0"}, {INT_MIN, "   0"},
    };
    // Slots 1 and 3 are hidden, 2 and 4 visible. With this mix, an operation that switched the
    // slots on or off would be noticed in either direction.
    for (int slot = 1; slot <= 4; ++slot) {
        lcd.setVisible(DigitSlots(slot), slot % 2 == 0);  // the operation leaves these alone
    }
    for (const auto& [value, panel] : cases) {
        // Fills the four slots before the value under test, so blanks have to be produced
        // actively: 7 must replace 8888 by three blanks and a 7, not leave 8887.
        Vid_Show_Panel_Score(lcd, 8888, true);
        Vid_Show_Panel_Score(lcd, value, true);
        EXPECT_EQ(panelText(lcd), panel) << value;
        for (int slot = 1; slot <= 4; ++slot) {
            EXPECT_EQ(lcd.visible(DigitSlots(slot)), slot % 2 == 0) << value;
        }
    }
    // With the flag false the value does not matter: the slots lose their pictures but keep their
    // visible flags, as slots 2 and 1 show below.
    Vid_Show_Panel_Score(lcd, 1234, false);
    EXPECT_EQ(panelText(lcd), "    ");
    EXPECT_TRUE(lcd.visible(DigitSlots(2)));
    EXPECT_FALSE(lcd.visible(DigitSlots(1)));
    // The number pictures are only read.
    for (int d = 0; d <= 9; ++d) {
        // The number elements serve as a store of pictures that the slots borrow. Lighting one
        // would show a digit at the number element's own place as well.
        EXPECT_FALSE(lcd.visible(NumberGlyphs(d)));
        EXPECT_EQ(slotText(lcd, 1), "");
    }
}

// A digit slot takes the number picture but keeps its own place; blanking empties it.
TEST_F(Lcd, DigitPrimitive) {
    const Rect slotRect = lcd[DigitSlots(3)].rect;
    lcd.showDigit(3, 7);
    EXPECT_EQ(lcd[DigitSlots(3)].picture, lcd[NumberGlyphs(7)].picture);
    // Catches a showDigit that copies the whole number element, place included, which would move
    // the digit away from its slot.
    EXPECT_EQ(lcd[DigitSlots(3)].rect, slotRect);
    lcd.blankDigit(3);
    EXPECT_EQ(lcd[DigitSlots(3)].picture, nullptr);
    // A number picture the skin left empty gives a blank digit.
    lcd.setPicture(NumberGlyphs(4), nullptr);
    lcd.showDigit(2, 4);
    EXPECT_EQ(slotText(lcd, 2), "");
}

TEST_F(Lcd, PanelMissTable) {
    // The count is held to the range 0 to 10: 11 and 1000 light ten marks, -1 and INT_MIN none.
    const std::vector<std::pair<int, int>> cases = {
        {0, 0}, {1, 1}, {3, 3}, {5, 5}, {10, 10}, {11, 10}, {1000, 10}, {-1, 0}, {INT_MIN, 0}};
    for (const auto& [count, lit] : cases) {
        // Starting from seven marks makes the second call work both ways: for 3 it must darken
        // marks 4 to 7, for 10 it must light 8 to 10.
        Vid_Show_Panel_Miss(lcd, 7);
        Vid_Show_Panel_Miss(lcd, count);
        for (int i = 1; i <= 10; ++i) {
            EXPECT_EQ(lcd.visible(MissMarks(i)), i <= lit) << "count " << count << " mark " << i;
        }
    }
}

// The hero at one post in one pose; every obstacle lit except at the hero's post in pose 2.
TEST_F(Lcd, ShowHeroTable) {
    // The set names the complete expected picture, so a figure lit by mistake fails the case just
    // as a missing one does.
    struct Case {
        int col;
        int row;
        int pose;
        Names lit;
    };
    // Column comes before row here, as in the call, while the element names put the row first:
    // column 4, row 1 is im_hero_14. In pose 2 that post lights the body and the _up overlay and
    // leaves im_obstacle_14 out; in pose 1 it lights _down and the obstacle stays.
    const std::vector<Case> cases = {
        {4,
         1,
         1,
         {"im_hero_14", "im_hero_14_down", "im_obstacle_14", "im_obstacle_17", "im_obstacle_24",
          "im_obstacle_27"}},
        {4,
         1,
         2,
         {"im_hero_14", "im_hero_14_up", "im_obstacle_17", "im_obstacle_24", "im_obstacle_27"}},
        {7,
         1,
         2,
         {"im_hero_17", "im_hero_17_up", "im_obstacle_14", "im_obstacle_24", "im_obstacle_27"}},
        {4,
         2,
         1,
         {"im_hero_24", "im_hero_24_down", "im_obstacle_14", "im_obstacle_17", "im_obstacle_24",
          "im_obstacle_27"}},
        {7,
         2,
         2,
         {"im_hero_27", "im_hero_27_up", "im_obstacle_14", "im_obstacle_17", "im_obstacle_24"}},
        {7,
         2,
         1,
         {"im_hero_27", "im_hero_27_down", "im_obstacle_14", "im_obstacle_17", "im_obstacle_24",
          "im_obstacle_27"}},
        // No such post: no hero, every obstacle.
        {5, 1, 2, {"im_obstacle_14", "im_obstacle_17", "im_obstacle_24", "im_obstacle_27"}},
        {4, 3, 2, {"im_obstacle_14", "im_obstacle_17", "im_obstacle_24", "im_obstacle_27"}},
        // A pose that is neither: the body alone, the obstacle stays.
        {7,
         1,
         0,
         {"im_hero_17", "im_obstacle_14", "im_obstacle_17", "im_obstacle_24", "im_obstacle_27"}},
    };
    for (const auto& c : cases) {
        // From every hero figure lit and every obstacle dark, and the other way round.
        for (const bool heroesLit : {true, false}) {
            // Clearing must come first, because it would wipe the hero and obstacle states set
            // next. The two starting states prove that Vid_Show_Hero sets these figures outright:
            // it has to darken leftover heroes in one and light missing obstacles in the other.
            Vid_Show_All(lcd, false);
            Vid_Show_All_Hero(lcd, heroesLit);
            Vid_Show_All_Obstacle(lcd, !heroesLit);
            Vid_Show_Hero(lcd, c.col, c.row, c.pose);
            EXPECT_EQ(lit(), c.lit) << c.col << "," << c.row << " pose " << c.pose;
        }
    }
}

// The figures that Vid_Show_All lights. The ten number elements are taken out because they stay
// dark even then; their pictures appear through the digit slots.
Names allFigures() {
    Names all = names(lcdFigures());
    for (int d = 0; d <= 9; ++d) {
        all.erase("im_panel_number_" + std::to_string(d));
    }
    return all;
}

// The power-up pattern and its opposite.
TEST_F(Lcd, ShowAllOnAndOff) {
    Vid_Show_All(lcd, true);
    EXPECT_EQ(lit(), allFigures());
    EXPECT_EQ(panelText(lcd), "8888");
    Vid_Show_All(lcd, false);
    EXPECT_TRUE(lit().empty());
    EXPECT_EQ(panelText(lcd), "    ");
    // Switching off empties the slots but must not hide them. Vid_Show_Panel_Score does not touch
    // their visible flags, so a hidden slot would stay dark when the next score is shown.
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_TRUE(lcd.visible(DigitSlots(slot)));
    }
    // Face, button areas and cover are not figures: left as they were.
    for (El e : {El::im_background, El::btn_1_nw_top, El::btn_set_top, El::btn_time_top,
                 El::im_background_screen_top}) {
        EXPECT_TRUE(lcd.visible(e)) << elementName(e);
    }
    for (El e : {El::btn_game_a_down, El::im_backdrop, El::btn_game_menu_top}) {
        EXPECT_FALSE(lcd.visible(e)) << elementName(e);
    }
}

// Each whole-table operation switches exactly its own table.
TEST_F(Lcd, ShowAllOfOneTable) {
    const auto set = [](const std::string& prefix, const std::vector<std::string>& suffixes) {
        Names n;
        for (const auto& s : suffixes) {
            n.insert(prefix + s);
        }
        return n;
    };
    const std::vector<std::string> posts = {"14", "17", "24", "27"};
    // Three figures for each of the four posts: body, _up and _down, twelve in total.
    Names heroes = set("im_hero_", posts);
    for (const auto& p : posts) {
        heroes.insert("im_hero_" + p + "_up");
        heroes.insert("im_hero_" + p + "_down");
    }
    std::vector<std::string> cells;
    // Column 10 gives a three-character suffix, so the last cells are 110 and 210.
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 10; ++c) {
            cells.push_back(std::to_string(r) + std::to_string(c));
        }
    }
    // The four operations share one signature, which lets plain function pointers drive the same
    // check.
    const std::vector<std::pair<void (*)(LcdModel&, bool), Names>> cases = {
        {Vid_Show_All_Hero, heroes},
        {Vid_Show_All_Miss, set("im_miss_", posts)},
        {Vid_Show_All_Obstacle, set("im_obstacle_", posts)},
        {Vid_Show_All_Item, set("im_item_", cells)},
    };
    for (const auto& [operation, table] : cases) {
        // From a dark display, a figure lit outside the table shows up as an extra name. The
        // second half starts fully lit, where a figure darkened outside the table shows up as a
        // missing one.
        Vid_Show_All(lcd, false);
        operation(lcd, true);
        EXPECT_EQ(lit(), table);
        Vid_Show_All(lcd, true);
        operation(lcd, false);
        Names rest = allFigures();
        for (const auto& n : table) {
            rest.erase(n);
        }
        EXPECT_EQ(lit(), rest);
    }
    // Guards the expected set itself: a set merges duplicate names silently, so a slip in building
    // them would otherwise shrink it unnoticed.
    EXPECT_EQ(heroes.size(), 12u);
}

// The tables address the figures by the board's own row and column.
TEST(LcdTables, NamesFollowRowAndColumn) {
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 10; ++c) {
            // Indices start at 1 for both row and column, so ItemFigures(2, 10) is im_item_210.
            EXPECT_EQ(elementName(ItemFigures(r, c)),
                      "im_item_" + std::to_string(r) + std::to_string(c));
        }
    }
    for (const auto& post : kPosts) {
        const std::string rc = std::to_string(post.row) + std::to_string(post.col);
        const auto& hero = HeroFigures(post.row, post.col);
        EXPECT_EQ(elementName(hero.body), "im_hero_" + rc);
        EXPECT_EQ(elementName(hero.up), "im_hero_" + rc + "_up");
        EXPECT_EQ(elementName(hero.down), "im_hero_" + rc + "_down");
        EXPECT_EQ(elementName(ObstacleFigures(post.row, post.col)), "im_obstacle_" + rc);
        EXPECT_EQ(elementName(MissFigures(post.row, post.col)), "im_miss_" + rc);
    }
    // The loop above builds its names from each post's own row and column and would pass in any
    // order, so the order is pinned here. Post numbers are the index plus one: miss_test.cpp
    // expects post 2 for row 1, column 7 and post 4 for row 2, column 7.
    EXPECT_EQ(kPosts[0].row * 10 + kPosts[0].col, 14);
    EXPECT_EQ(kPosts[1].row * 10 + kPosts[1].col, 17);
    EXPECT_EQ(kPosts[2].row * 10 + kPosts[2].col, 24);
    EXPECT_EQ(kPosts[3].row * 10 + kPosts[3].col, 27);
    // Slots count from 1, whereas the number elements below are indexed by the digit itself, from
    // 0.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(elementName(DigitSlots(i)), "im_panel_digit_pos_" + std::to_string(i));
    }
    for (int d = 0; d <= 9; ++d) {
        EXPECT_EQ(elementName(NumberGlyphs(d)), "im_panel_number_" + std::to_string(d));
    }
    for (int i = 1; i <= 10; ++i) {
        // Mark names are padded to two digits: im_panel_miss_09 is followed by im_panel_miss_10.
        EXPECT_EQ(elementName(MissMarks(i)),
                  std::string("im_panel_miss_") + (i < 10 ? "0" : "") + std::to_string(i));
    }
}

// The stacking order within the groups that overlap on the face, and the start flags.
TEST(LcdTables, StackingOrderAndStartFlags) {
    // The order is that of the El enumerators. It is not uniform across posts: im_obstacle_14
    // comes before im_hero_14, but im_hero_17 before im_obstacle_17, so sorting the enum by kind
    // or by number would change what covers what.
    const std::vector<std::string> order = {"im_backdrop",
                                            "im_backdrop_logo",
                                            "im_background",
                                            "btn_1_nw_down",
                                            "btn_time_down",
                                            "im_panel_number_0",
                                            "im_panel_game_a",
                                            "im_panel_date",
                                            "im_panel_digit_pos_1",
                                            "im_panel_time_colon",
                                            "im_panel_time_pm",
                                            "im_panel_miss_01",
                                            "im_item_11",
                                            "im_miss_14",
                                            "im_item_14",
                                            "im_obstacle_14",
                                            "im_hero_14",
                                            "im_hero_17",
                                            "im_obstacle_17",
                                            "im_item_21",
                                            "im_miss_24",
                                            "im_item_23",
                                            "im_hero_24",
                                            "im_obstacle_24",
                                            "im_obstacle_27",
                                            "im_hero_27",
                                            "btn_2_ne_top",
                                            "btn_time_top",
                                            "im_hero_14_down",
                                            "im_hero_27_up",
                                            "im_background_screen_top",
                                            "btn_game_menu_background",
                                            "btn_game_menu_top"};
    std::vector<std::string> actual;
    // Walks the enum and keeps the listed names, so elements not listed may sit anywhere between
    // them. A listed name that no longer exists makes the result shorter and fails too.
    for (std::size_t i = 0; i < kElementCount; ++i) {
        const std::string name(elementName(static_cast<El>(i)));
        if (std::find(order.begin(), order.end(), name) != order.end()) {
            actual.push_back(name);
        }
    }
    EXPECT_EQ(actual, order);
    // Adding or removing an element fails here even when the listed order still holds.
    EXPECT_EQ(kElementCount, 96u);

    // A bare model without dressModel, so the flags and places checked below are the ones the
    // model sets itself.
    LcdModel lcd;
    Names visible;
    Names opaque;
    for (std::size_t i = 0; i < kElementCount; ++i) {
        const auto e = static_cast<El>(i);
        if (lcd.visible(e)) {
            visible.emplace(elementName(e));
        }
        if (!lcd[e].transparent) {
            opaque.emplace(elementName(e));
        }
    }
    EXPECT_EQ(visible, (Names{"im_background", "btn_2_ne_top", "btn_4_se_top", "btn_1_nw_top",
                              "btn_3_sw_top", "btn_set_top", "btn_game_a_top", "btn_game_b_top",
                              "btn_time_top", "im_background_screen_top"}));
    EXPECT_EQ(opaque, (Names{"im_backdrop", "btn_1_nw_down", "btn_3_sw_down", "btn_2_ne_down",
                             "btn_4_se_down", "btn_game_a_down", "btn_game_b_down", "btn_time_down",
                             "btn_2_ne_top", "btn_4_se_top", "btn_1_nw_top", "btn_3_sw_top",
                             "btn_set_top", "btn_game_a_top", "btn_game_b_top", "btn_time_top",
                             "btn_game_menu_background", "btn_game_menu_top"}));
    // The pose overlays have fixed places the skin does not give.
    EXPECT_EQ(lcd[El::im_hero_14_down].rect, (Rect{236, 145, 24, 12}));
    EXPECT_EQ(lcd[El::im_hero_14_up].rect, (Rect{247, 128, 12, 26}));
    EXPECT_EQ(lcd[El::im_hero_17_down].rect, (Rect{312, 149, 21, 10}));
    EXPECT_EQ(lcd[El::im_hero_17_up].rect, (Rect{309, 129, 15, 18}));
    EXPECT_EQ(lcd[El::im_hero_24_down].rect, (Rect{226, 214, 22, 13}));
    EXPECT_EQ(lcd[El::im_hero_24_up].rect, (Rect{225, 197, 16, 18}));
    EXPECT_EQ(lcd[El::im_hero_27_down].rect, (Rect{327, 215, 23, 12}));
    EXPECT_EQ(lcd[El::im_hero_27_up].rect, (Rect{335, 201, 16, 17}));
    // Every LCD figure starts dark.
    for (El e : lcdFigures()) {
        EXPECT_FALSE(lcd.visible(e)) << elementName(e);
    }
}

// Whoever paints learns which rectangles changed; setting the present value reports nothing,
// and switching an element without a picture changes nothing on screen.
TEST(LcdModelChanges, ReportsOnlyRealChanges) {
    LcdModel lcd;
    std::vector<Rect> changed;
    // The observer logs rectangles in the order they are reported and drops the element, since a
    // single element is changed at a time.
    lcd.setObserver([&](El, const Rect& r) { changed.push_back(r); });
    const Rect place{10, 20, 30, 40};
    const Rect moved{50, 60, 30, 40};
    // A change is reported once the element is visible and has both a picture and a place. The
    // three are supplied one by one, and the picture, coming last, triggers the first report.
    lcd.setRect(El::im_item_11, place);
    EXPECT_TRUE(changed.empty()) << "hidden element moved";
    lcd.setVisible(El::im_item_11, true);
    EXPECT_TRUE(changed.empty()) << "element without a picture";
    auto picture = std::make_shared<LabelledPicture>("x");
    lcd.setPicture(El::im_item_11, picture);
    EXPECT_EQ(changed, std::vector<Rect>{place});
    changed.clear();
    // Repeats each setter with the value already held. The element is fully shown by now, so
    // silence here can come only from the values being equal.
    lcd.setPicture(El::im_item_11, picture);
    lcd.setVisible(El::im_item_11, true);
    lcd.setRect(El::im_item_11, place);
    lcd.setTransparent(El::im_item_11, lcd[El::im_item_11].transparent);
    lcd.setFit(El::im_item_11, lcd[El::im_item_11].fit);
    EXPECT_TRUE(changed.empty());
    // Hiding reports the place the element occupied, because what lies beneath it has to be
    // painted again.
    lcd.setVisible(El::im_item_11, false);
    EXPECT_EQ(changed, std::vector<Rect>{place});
    lcd.setVisible(El::im_item_11, true);
    changed.clear();
    lcd.setRect(El::im_item_11, moved);
    // A move reports two rectangles, the old place first and then the new one; without the old one
    // the picture would remain there on screen.
    EXPECT_EQ(changed, (std::vector<Rect>{place, moved}));
    changed.clear();
    // im_item_11 is missing from the opaque list in StackingOrderAndStartFlags, so it starts
    // transparent and false is a real change. Neither this nor the new fit alters the place, hence
    // the same rectangle twice.
    lcd.setTransparent(El::im_item_11, false);
    lcd.setFit(El::im_item_11, PictureFit::Stretch);
    EXPECT_EQ(changed, (std::vector<Rect>{moved, moved}));
    // An element without a place reports nothing.
    lcd.setPicture(El::im_item_12, picture);
    lcd.setVisible(El::im_item_12, true);
    // The log was not cleared, so the count still stands at the two entries from the transparency
    // and fit changes; im_item_12 is visible with a picture but adds none.
    EXPECT_EQ(changed.size(), 2u);
}

}  // namespace
}  // namespace mr::test
