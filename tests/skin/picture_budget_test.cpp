// The budget on a skin's decoded pictures: what a model holds, each picture once, and the
// largest zoom whose pictures, variants and frame stay within it.
#include "skin/picture_budget.h"

#include "picture_fixtures.h"
#include "skin/picture_loader.h"
#include "skin/qt_picture.h"

#include <gtest/gtest.h>

namespace mr {
namespace {

PictureHandle picture(int width, int height, PictureKind kind = PictureKind::Png) {
    return std::make_shared<const QtPicture>(test::solidImage(width, height, Qt::gray), kind);
}

TEST(PictureBudget, AModelHoldsEachPictureOnceAndNotThePlaceholder) {
    LcdModel lcd;
    const PictureHandle shared = picture(10, 10);
    lcd.setPicture(El::im_panel_number_1, shared);
    lcd.setPicture(El::im_panel_digit_pos_1, shared);  // a slot shows the number's picture
    lcd.setPicture(El::im_background, picture(100, 50, PictureKind::Bitmap));
    for (const El e : {El::im_item_11, El::im_item_12, El::im_item_13}) {
        lcd.setPicture(e, placeholderPicture());
    }
    const qint64 face = 100 * 50 * 4 * 2;  // a bitmap's see-through copy counts
    EXPECT_EQ(heldPictureBytes(lcd), face + 10 * 10 * 4);
    EXPECT_EQ(heldPictureBytes(lcd, El::im_background), 10 * 10 * 4);
    EXPECT_EQ(heldPictureBytes(lcd, El::im_panel_number_1), face + 10 * 10 * 4)
        << "the slot still holds the shared picture";
}

TEST(PictureBudget, TheLargestZoomWithinTheBudgetCountsVariantsAndTheFrame) {
    test::TempSkin skin;
    skin.writeImage("face.png", test::solidImage(100, 100, Qt::gray), "png");
    // Only the existence of a variant counts: it is weighed at its multiple of the picture.
    skin.writeBytes("face@4x.png", "a variant's file");
    LcdModel lcd;
    lcd.setPicture(El::im_background, loadPicture(skin.path("face.png")).picture);
    const QSize face(100, 100);
    const auto window = [face](int zoom) { return face * zoom; };
    const qint64 own = 100 * 100 * 4;
    const auto frame = [](int zoom) { return qint64{2} * 100 * zoom * 100 * zoom * 4; };
    // Every zoom above 1 picks the 4x variant: 16 times the picture beside it.
    const qint64 atFour = own + 16 * own + frame(4);
    const qint64 atThree = own + 16 * own + frame(3);
    const qint64 atTwo = own + 16 * own + frame(2);
    const struct {
        qint64 budget;
        int zoom;
    } cases[] = {
        {atFour, 4}, {atFour - 1, 3}, {atThree, 3}, {atThree - 1, 2}, {atTwo - 1, 1}, {0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(largestZoomWithin(lcd, 4, window, 1.0, c.budget), c.zoom) << c.budget;
    }
    // On a screen of twice the pixel density, zoom 2 draws at scale 4 and a frame four times as
    // many pixels.
    EXPECT_EQ(largestZoomWithin(lcd, 4, window, 2.0, own * 17 + frame(4)), 2);
    // A full-screen frame does not grow with the zoom.
    EXPECT_EQ(largestZoomWithin(
                  lcd, 4, [](int) { return QSize(1920, 1080); }, 1.0,
                  own * 17 + 2 * qint64{1920} * 1080 * 4),
              4);
}

TEST(PictureBudget, TheMessageNamesRecordsInRuns) {
    EXPECT_EQ(recordRanges({3, 4}), "3,4");
    EXPECT_EQ(recordRanges({5, 6, 7, 9, 43, 44, 45, 46, 84}), "5-7,9,43-46,84");
    using Picture = SkinFindings::LoadedPicture;
    EXPECT_EQ(overBudgetText(kPictureBudget, {Picture{7, "im_panel_game_a", {}, {}},
                                              Picture{5, "x", {}, {}}, Picture{6, "y", {}, {}}}),
              "past the budget of 1024 MiB for their decoded size: records 5-7 show the red "
              "placeholder");
    EXPECT_EQ(overBudgetText(kPictureBudget, {Picture{0, "[Fullscreen] LogoFile", {}, {}},
                                              Picture{84, "im_miss_27", {}, {}}}),
              "past the budget of 1024 MiB for their decoded size: record 84 shows the red "
              "placeholder, [Fullscreen] LogoFile shows nothing");
}

}  // namespace
}  // namespace mr
