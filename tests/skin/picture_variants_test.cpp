// Picture variants: their names beside the picture, which exist and how large, which one suits a
// scale, and the loader holding only the one the current scale needs.

#include "skin/picture_variants.h"

#include "picture_fixtures.h"
#include "skin/picture_loader.h"

#include <gtest/gtest.h>

namespace mr {
namespace {

// Tests the variants from the bottom up. The first three tests call the functions that build a
// variant's name, choose a scale and list the files on disk; the later ones write pictures into a
// TempSkin, load the plain file with loadPicture and question the QtPicture behind the handle.
// That picture starts with its own pixels alone, and prepare or pixelsFor then swaps in the
// variant a scale needs, so the calls within a test build on each other.
TEST(PictureVariants, NamesFollowQtsHighDpiNaming) {
    EXPECT_EQ(variantPath("skin/face.png", 2), QStringLiteral("skin/face@2x.png"));
    EXPECT_EQ(variantPath("skin/Face.BMP", 4), QStringLiteral("skin/Face@4x.BMP"));
    EXPECT_EQ(variantPath("skin/face.png", 1), QStringLiteral("skin/face.png"));
    // Only the file name's own dot counts.
    EXPECT_EQ(variantPath("my.skin/face", 3), QStringLiteral("my.skin/face@3x"));
    EXPECT_EQ(variantPath("a.b.jpg", 2), QStringLiteral("a.b@2x.jpg"));
}

// The list leaves out scale 1, which stands for the picture itself, so an empty list gives 1
// whatever the scale. With {2, 3, 4} a scale of 2.25 takes 3, the first that is not below it, and
// 5.0 runs past the end and takes 4. At 0.5 or 1.0 the picture itself is enough.
TEST(PictureVariants, TheSmallestAtOrAboveTheScaleElseTheLargest) {
    const struct {
        std::vector<int> available;
        double scale;
        int chosen;
    } cases[] = {
        {{}, 1.0, 1},        {{}, 3.0, 1},         {{2, 3, 4}, 1.0, 1}, {{2, 3, 4}, 1.5, 2},
        {{2, 3, 4}, 2.0, 2}, {{2, 3, 4}, 2.25, 3}, {{2, 4}, 3.0, 4},    {{2}, 3.0, 2},
        {{2, 3, 4}, 5.0, 4}, {{3}, 2.0, 3},        {{2, 3, 4}, 0.5, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chooseVariant(c.available, c.scale), c.chosen)
            << "scale " << c.scale << " of " << c.available.size() << " variants";
    }
}

TEST(PictureVariants, TheFilesThatExistAndTheirSizes) {
    test::TempSkin skin;
    skin.writeImage("face.png", test::solidImage(10, 6, Qt::red), "png");
    skin.writeImage("face@2x.png", test::solidImage(20, 12, Qt::red), "png");
    skin.writeImage("face@4x.png", test::solidImage(41, 24, Qt::red), "png");  // a wrong size
    skin.writeBytes("face@3x.jpg", "not this picture's");
    const auto found = pictureVariants(skin.path("face.png"));
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].scale, 1);
    EXPECT_EQ(found[0].size, QSize(10, 6));
    EXPECT_EQ(found[1].scale, 2);
    EXPECT_EQ(found[1].path, skin.path("face@2x.png"));
    EXPECT_EQ(found[1].size, QSize(20, 12));
    EXPECT_EQ(found[2].scale, 4);
    // The listing does not judge sizes: four times 10 by 6 would be 40 by 24, yet 41 by 24 is
    // reported as stored.
    EXPECT_EQ(found[2].size, QSize(41, 24));
    // variantScales leaves out the picture itself, so the 1 of found[0] is not in it.
    EXPECT_EQ(variantScales(skin.path("face.png")), (std::vector<int>{2, 4}));
    EXPECT_TRUE(pictureVariants(skin.path("missing.png")).empty());
}

TEST(PictureVariants, OnlyTheVariantTheScaleNeedsIsHeld) {
    test::TempSkin skin;
    skin.writeImage("fig.png", test::solidImage(4, 4, Qt::red), "png");
    skin.writeImage("fig@2x.png", test::solidImage(8, 8, Qt::green), "png");
    skin.writeImage("fig@4x.png", test::solidImage(16, 16, Qt::blue), "png");
    const PictureLoad load = loadPicture(skin.path("fig.png"));
    ASSERT_TRUE(load.picture);
    const QtPicture* picture = qtPicture(load.picture);
    EXPECT_EQ(picture->variantScales(), (std::vector<int>{2, 4}));
    EXPECT_EQ(picture->heldVariant(), 1) << "nothing but the picture itself at start";
    EXPECT_EQ(picture->width(), 4);

    picture->prepare(2.0);
    EXPECT_EQ(picture->heldVariant(), 2);
    const QtPicture::Pixels two = picture->pixelsFor(true, 2.0);
    EXPECT_EQ(two.scale, 2);
    EXPECT_EQ(two.image.size(), QSize(8, 8));
    EXPECT_EQ(two.image.pixel(3, 3) & RGB_MASK, QColor(Qt::green).rgb() & RGB_MASK);

    // There is no 3x file, so 3.0 takes the 4x. No prepare(3.0) came before: pixelsFor fetches the
    // variant by itself, and the 2x gives way to it.
    const QtPicture::Pixels three = picture->pixelsFor(true, 3.0);
    EXPECT_EQ(three.scale, 4);
    EXPECT_EQ(three.image.pixel(0, 0) & RGB_MASK, QColor(Qt::blue).rgb() & RGB_MASK);
    EXPECT_EQ(picture->heldVariant(), 4);

    picture->prepare(1.0);
    EXPECT_EQ(picture->heldVariant(), 1) << "back at 1x no variant is held";
    EXPECT_EQ(picture->pixelsFor(true, 1.0).image.pixel(0, 0) & RGB_MASK,
              QColor(Qt::red).rgb() & RGB_MASK);
}

TEST(PictureVariants, ABitmapVariantKeysOutItsOwnBottomLeftColour) {
    test::TempSkin skin;
    QImage one = test::solidImage(2, 2, Qt::black);
    one.setPixelColor(0, 1, Qt::white);  // the 1x picture's key: white
    // The key is the bottom-left pixel, (0, 1) in the small picture and (0, 3) here. Had the
    // variant taken over the 1x picture's white key, (0, 3) would stay opaque and (3, 0) would
    // vanish, the reverse of what is expected below.
    QImage two = test::solidImage(4, 4, Qt::black);
    two.setPixelColor(0, 3, Qt::yellow);  // the variant's own key: yellow
    two.setPixelColor(3, 0, Qt::white);   // white is no key here
    skin.writeImage("fig.bmp", one, "bmp");
    skin.writeImage("fig@2x.bmp", two, "bmp");
    const PictureLoad load = loadPicture(skin.path("fig.bmp"));
    ASSERT_TRUE(load.picture);
    const QtPicture::Pixels pixels = qtPicture(load.picture)->pixelsFor(true, 2.0);
    // Has to stop the test on failure: the 1x picture is 2 by 2, so the pixels read below would
    // lie outside it.
    ASSERT_EQ(pixels.scale, 2);
    EXPECT_EQ(qAlpha(pixels.image.pixel(0, 3)), 0);
    EXPECT_EQ(qAlpha(pixels.image.pixel(3, 0)), 255);
    EXPECT_EQ(qAlpha(pixels.image.pixel(1, 1)), 255);
    // Without the transparent flag the variant is drawn whole.
    EXPECT_EQ(qAlpha(qtPicture(load.picture)->pixelsFor(false, 2.0).image.pixel(0, 3)), 255);
}

TEST(PictureVariants, AVariantThatCannotBeDecodedGivesWayToTheNextBest) {
    test::TempSkin skin;
    skin.writeImage("fig.png", test::solidImage(4, 4, Qt::red), "png");
    skin.writeImage("fig@2x.png", test::solidImage(8, 8, Qt::green), "png");
    skin.writeBytes("fig@3x.png", "garbage, not a PNG");
    skin.writeBytes("fig@4x.png", test::pngClaiming(1u << 20, 1u << 20));
    const PictureLoad load = loadPicture(skin.path("fig.png"));
    ASSERT_TRUE(load.picture) << load.error.toStdString();
    const QtPicture* picture = qtPicture(load.picture);
    // A peak does not fall again, so it is read after loadPicture and just before the call under
    // test. The limit below is in KiB: 1024 * 1024 of them are 1 GiB.
    const long before = test::peakVirtualKb();
    const QtPicture::Pixels pixels = picture->pixelsFor(false, 3.0);
    EXPECT_EQ(pixels.scale, 2) << "the broken 3x and the oversized 4x are passed over";
    EXPECT_EQ(pixels.image.size(), QSize(8, 8));
    EXPECT_EQ(picture->variantScales(), std::vector<int>{2});
    EXPECT_LT(test::peakVirtualKb() - before, 1024L * 1024L)
        << "the forged header allocated nothing";
}

// A variant may be at most its multiple of the picture: what the zoom's budget weighed it at.
TEST(PictureVariants, AVariantLargerThanItsMultipleIsPassedOver) {
    test::TempSkin skin;
    skin.writeImage("fig.png", test::solidImage(4, 4, Qt::red), "png");
    skin.writeImage("fig@2x.png", test::solidImage(8, 8, Qt::green), "png");
    skin.writeImage("fig@3x.png", test::solidImage(2000, 2000, Qt::blue), "png");
    skin.writeImage("fig@4x.png", test::solidImage(15, 16, Qt::yellow), "png");
    const PictureLoad load = loadPicture(skin.path("fig.png"));
    ASSERT_TRUE(load.picture);
    const QtPicture* picture = qtPicture(load.picture);
    EXPECT_EQ(picture->bytesAt(1.0), 4 * 4 * 4);
    // The picture counts 4 * 4 * 4 = 64 bytes, and the variant is added at its full multiple, 12 *
    // 12 * 4 = 576, making 640. The 2000 by 2000 pixels of the real 3x file play no part in the
    // sum.
    EXPECT_EQ(picture->bytesAt(3.0), 4 * 4 * 4 + 12 * 12 * 4);
    EXPECT_EQ(picture->pixelsFor(false, 3.0).scale, 4) << "the 3x passed over for the 4x";
    EXPECT_EQ(picture->pixelsFor(false, 4.0).image.size(), QSize(15, 16)) << "a smaller one serves";
    EXPECT_EQ(picture->variantScales(), (std::vector<int>{2, 4}));
    // By the same sum the allowance at 4.0 is 64 + 16 * 16 * 4 = 1088 bytes; the 15 by 16 variant
    // needs 960 of the 1024 set aside for it.
    EXPECT_LE(picture->heldBytes(), picture->bytesAt(4.0));
}

}  // namespace
}  // namespace mr
