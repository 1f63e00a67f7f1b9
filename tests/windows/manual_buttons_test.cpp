/*
 * Checks the 16 by 14 pixel pictures of the manual's three buttons, pixel by pixel, without any
 * window. One group of tests runs for each button and compares the raised frame with fixed colour
 * counts and positions, then derives the pressed picture from the raised one by swapping shades
 * and shifting the glyph. A separate table pins the glyph's shape row by row. All of them read
 * pixels through one helper that makes colours comparable.
 */
#include "windows/manual_buttons.h"

#include <gtest/gtest.h>

#include <QImage>
#include <map>
#include <vector>

namespace mr {
namespace {

const QRgb kLight = qRgb(192, 192, 255);
const QRgb kMiddle = qRgb(128, 128, 255);
const QRgb kFace = qRgb(0, 0, 255);
const QRgb kDark = qRgb(0, 0, 192);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// Sets the alpha byte to opaque, as qRgb() does, so that only red, green and blue decide a
// comparison.
QRgb at(const QImage& image, int col, int row) { return image.pixel(col, row) | 0xff000000u; }

// The face is what the two-pixel frame leaves: columns 2 to 13 and rows 2 to 11, 12 by 10 pixels.
bool insideFace(int col, int row) { return row >= 2 && row <= 11 && col >= 2 && col <= 13; }

std::map<QRgb, int> histogram(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int row = 0; row < image.height(); ++row) {
        for (int col = 0; col < image.width(); ++col) {
            ++counts[at(image, col, row)];
        }
    }
    return counts;
}

struct ButtonCase {
    ManualButton button;
    const char* name;
    int glyphPixels;
};

// GoogleTest finds this by argument type and prints the name; without it a failure would show the
// struct's raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class ManualButtonPictures : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ManualButtonPictures, RaisedFrameHasTheRightAmountOfEachShade) {
    const QImage normal = manualButtonPicture(GetParam().button, false);
    ASSERT_EQ(normal.size(), QSize(16, 14));
    const std::map<QRgb, int> counts = histogram(normal);
    // light: row 0 (15) + column 0 (12); middle: 13 + 10; dark: 11 + 14; black: 14 + 16 - 1.
    EXPECT_EQ(counts.at(kLight), 27);
    EXPECT_EQ(counts.at(kMiddle), 23);
    EXPECT_EQ(counts.at(kDark), 25);
    EXPECT_EQ(counts.at(kBlack), 29);
    EXPECT_EQ(counts.at(kWhite), GetParam().glyphPixels);
    EXPECT_EQ(counts.at(kFace), 10 * 12 - GetParam().glyphPixels);
    // No seventh colour may appear, such as a blended edge.
    EXPECT_EQ(counts.size(), 6u);
}

TEST_P(ManualButtonPictures, FrameCornersAndEdges) {
    const QImage normal = manualButtonPicture(GetParam().button, false);
    // The corners show which edge wins where two meet: the light row stops at column 14 and the
    // light column at row 12, since black owns all of the right column and the bottom row.
    EXPECT_EQ(at(normal, 0, 0), kLight);
    EXPECT_EQ(at(normal, 14, 0), kLight);
    EXPECT_EQ(at(normal, 15, 0), kBlack);
    EXPECT_EQ(at(normal, 0, 12), kLight);
    EXPECT_EQ(at(normal, 0, 13), kBlack);
    EXPECT_EQ(at(normal, 1, 1), kMiddle);
    EXPECT_EQ(at(normal, 1, 11), kMiddle);
    EXPECT_EQ(at(normal, 1, 12), kDark);
    EXPECT_EQ(at(normal, 14, 1), kDark);
    EXPECT_EQ(at(normal, 14, 12), kDark);
    EXPECT_EQ(at(normal, 15, 13), kBlack);
    EXPECT_EQ(at(normal, 2, 2), kFace);
    EXPECT_EQ(at(normal, 13, 11), kFace);
}

TEST_P(ManualButtonPictures, PressedFrameSwapsTheShadesAndMovesTheGlyphDownRight) {
    const QImage normal = manualButtonPicture(GetParam().button, false);
    const QImage pressed = manualButtonPicture(GetParam().button, true);
    ASSERT_EQ(pressed.size(), QSize(16, 14));
    // Covers the four frame shades only; at() throws if a frame pixel has another colour.
    const std::map<QRgb, QRgb> swapped = {
        {kLight, kBlack}, {kBlack, kLight}, {kMiddle, kDark}, {kDark, kMiddle}};
    for (int row = 0; row < 14; ++row) {
        for (int col = 0; col < 16; ++col) {
            if (!insideFace(col, row)) {
                EXPECT_EQ(at(pressed, col, row), swapped.at(at(normal, col, row)))
                    << col << "," << row;
                continue;
            }
            // Inside the face, the pressed glyph is the normal one shifted by (1, 1).
            const bool whiteBefore = col >= 3 && row >= 3 && at(normal, col - 1, row - 1) == kWhite;
            EXPECT_EQ(at(pressed, col, row), whiteBefore ? kWhite : kFace) << col << "," << row;
        }
    }
}

// The two arrows have seven rows of two pixels, 14 in all. For Close, the rows listed in the table
// below give 4 * 4 + 2 = 18, leaving 8 of the 26 for the rows not listed.
INSTANTIATE_TEST_SUITE_P(, ManualButtonPictures,
                         ::testing::Values(ButtonCase{ManualButton::Close, "Close", 26},
                                           ButtonCase{ManualButton::Left, "Left", 14},
                                           ButtonCase{ManualButton::Right, "Right", 14}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GlyphRowCase {
    ManualButton button;
    int row;
    std::vector<int> whiteColumns;
};

// Columns are listed from left to right, the order in which the loop collects them. Row 6 is the
// middle: the cross is narrowest there and each arrow has its tip. Empty lists mark the rows just
// above and below the cross.
TEST(ManualButtonGlyphs, RowsOfTheNormalPictures) {
    const std::vector<GlyphRowCase> cases = {
        {ManualButton::Close, 3, {4, 5, 10, 11}},
        {ManualButton::Close, 4, {5, 6, 9, 10}},
        {ManualButton::Close, 5, {6, 7, 8, 9}},
        {ManualButton::Close, 6, {7, 8}},
        {ManualButton::Close, 9, {4, 5, 10, 11}},
        {ManualButton::Close, 2, {}},
        {ManualButton::Close, 10, {}},
        {ManualButton::Left, 3, {8, 9}},
        {ManualButton::Left, 6, {5, 6}},
        {ManualButton::Left, 9, {8, 9}},
        {ManualButton::Right, 3, {6, 7}},
        {ManualButton::Right, 6, {9, 10}},
        {ManualButton::Right, 8, {7, 8}},
    };
    for (const GlyphRowCase& c : cases) {
        const QImage normal = manualButtonPicture(c.button, false);
        std::vector<int> white;
        for (int col = 0; col < 16; ++col) {
            if (at(normal, col, c.row) == kWhite) {
                white.push_back(col);
            }
        }
        EXPECT_EQ(white, c.whiteColumns)
            << "button " << static_cast<int>(c.button) << " row " << c.row;
    }
}

}  // namespace
}  // namespace mr
