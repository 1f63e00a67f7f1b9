// The contact sheet of a fixture skin whose every picture has its own colour: each frame shows
// what the real device lights in that moment, found by the frame's label on the sheet.

#include "skin/check/contact_sheet.h"

#include "skin_fixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <utility>

namespace mr {
namespace {

using test::FixtureSkin;

class ContactSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        skin.set("Fullscreen", "BgColor", "$00302010");
        skin.write();
        sheet = drawContactSheet(SkinFolders::forSkinFolder(skin.path()), "caption");
        ASSERT_FALSE(sheet.image.isNull());
    }

    const ContactSheet::Frame& frame(const QString& label) const {
        for (const auto& f : sheet.frames) {
            if (f.label.startsWith(label)) {
                return f;
            }
        }
        ADD_FAILURE() << "no frame labelled " << label.toStdString();
        return sheet.frames.front();
    }

    // The sheet's pixel at the middle of a record's element in a frame, as #rrggbb.
    std::string at(const QString& label, int record) const {
        const Rect r = FixtureSkin::placeOf(record);
        return atPoint(label, r.left + r.width / 2, r.top + r.height / 2);
    }
    std::string atPoint(const QString& label, int x, int y) const {
        const auto& f = frame(label);
        const QPoint p = f.rect.topLeft() + QPoint(qRound(x * f.scale), qRound(y * f.scale));
        EXPECT_TRUE(f.rect.contains(p)) << label.toStdString();
        return name(sheet.image.pixelColor(p));
    }

    static std::string name(const QColor& c) { return c.name().toStdString(); }
    static std::string colour(int record) { return name(FixtureSkin::colourOf(record)); }

    FixtureSkin skin;
    ContactSheet sheet;
};

const std::string kFaceGrey = "#787878";

TEST_F(ContactSheetTest, ModeZeroLightsEveryFigureWithEights) {
    for (const int figure : {18, 19, 20, 29, 34, 35, 36, 42, 53, 56, 60, 61, 80, 84}) {
        EXPECT_EQ(at("Mode 0", figure), colour(figure)) << figure;
    }
    for (int slot = 30; slot <= 33; ++slot) {
        EXPECT_EQ(at("Mode 0", slot), colour(51)) << "slot " << slot << " shows 8";
    }
    // The key-coloured corners are see-through, drawn as a light chequer.
    const std::string corner = atPoint("Mode 0", 1, 1);
    EXPECT_TRUE(corner == "#f0f0f0" || corner == "#cccccc") << corner;
}

TEST_F(ContactSheetTest, ClockShowsTheFixedTime) {
    // 10:08 AM: slots 1..4 show the digits 1, 0, 0, 8 (records 44, 43, 43, 51).
    EXPECT_EQ(at("Clock", 30), colour(44));
    EXPECT_EQ(at("Clock", 31), colour(43));
    EXPECT_EQ(at("Clock", 32), colour(43));
    EXPECT_EQ(at("Clock", 33), colour(51));
    EXPECT_EQ(at("Clock", 35), colour(35));  // AM
    EXPECT_EQ(at("Clock", 36), kFaceGrey);   // PM dark
    EXPECT_EQ(at("Clock", 34), colour(34));  // the colon's first half second
    EXPECT_EQ(at("Clock", 37), colour(37));  // TIME 1
    EXPECT_EQ(at("Clock", 53), kFaceGrey);   // no hero
}

TEST_F(ContactSheetTest, GameFramesShowTheHeroAtEachPost) {
    const int heroes[] = {53, 55, 57, 59};
    const char* labels[] = {"Game A, hero at post 1", "Game A, hero at post 2",
                            "Game A, hero at post 3", "Game A, hero at post 4"};
    for (int post = 0; post < 4; ++post) {
        for (int other = 0; other < 4; ++other) {
            EXPECT_EQ(at(labels[post], heroes[other]),
                      other == post ? colour(heroes[other]) : kFaceGrey)
                << labels[post] << ", hero record " << heroes[other];
        }
        // Resting pose: the obstacle at the hero's post is dark, the others lit.
        const int obstacles[] = {54, 56, 58, 60};
        for (int other = 0; other < 4; ++other) {
            EXPECT_EQ(at(labels[post], obstacles[other]),
                      other == post ? kFaceGrey : colour(obstacles[other]))
                << labels[post] << ", obstacle record " << obstacles[other];
        }
        EXPECT_EQ(at(labels[post], 18), colour(18));  // GAME A
        EXPECT_EQ(at(labels[post], 33), colour(43));  // score 0
    }
}

TEST_F(ContactSheetTest, FullScreenIsTheCentredFaceOnTheScreenColour) {
    const auto& f = frame("Full screen on 1920 x 1080");
    EXPECT_NEAR(f.rect.width() / f.scale, 1920, 1);
    EXPECT_NEAR(f.rect.height() / f.scale, 1080, 2);
    // The screen colour $00302010 around the face, the face grey at the middle.
    EXPECT_EQ(atPoint("Full screen", 100, 100), "#102030");
    EXPECT_EQ(atPoint("Full screen", 960, 540 + 30), kFaceGrey);
}

TEST_F(ContactSheetTest, OutlinesFrameEveryRecord) {
    const auto& f = frame("Every record's rectangle");
    EXPECT_EQ(f.scale, 2.0);
    // The top-right and bottom-left corners of two outlines (the number tag covers the
    // top-left one): an item's in green, the set button's clickable area in blue.
    for (const auto& [record, rgb] : {std::pair{61, "#78ff78"}, std::pair{9, "#50dcff"}}) {
        const Rect r = FixtureSkin::placeOf(record);
        const QPoint corner = f.rect.topLeft() + QPoint(r.left, r.top) * 2;
        EXPECT_EQ(name(sheet.image.pixelColor(corner + QPoint(2 * r.width - 1, 0))), rgb) << record;
        EXPECT_EQ(name(sheet.image.pixelColor(corner + QPoint(0, 2 * r.height - 1))), rgb)
            << record;
    }
}

}  // namespace
}  // namespace mr
