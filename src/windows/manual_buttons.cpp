#include "windows/manual_buttons.h"

#include <array>

namespace mr {

namespace {

const QRgb kLight = qRgb(192, 192, 255);
const QRgb kMiddle = qRgb(128, 128, 255);
const QRgb kFace = qRgb(0, 0, 255);
const QRgb kDark = qRgb(0, 0, 192);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// One run of a frame colour: the same colour from (firstCol, firstRow) to (lastCol, lastRow).
struct FrameRun {
    int firstRow, lastRow, firstCol, lastCol;
    QRgb colour;
};

// The raised frame; together the runs cover every pixel once.
constexpr int kRunCount = 9;
const std::array<FrameRun, kRunCount> kRaisedFrame = {{
    {0, 0, 0, 14, kLight},
    {1, 12, 0, 0, kLight},
    {1, 1, 1, 13, kMiddle},
    {2, 11, 1, 1, kMiddle},
    {1, 11, 14, 14, kDark},
    {12, 12, 1, 14, kDark},
    {0, 13, 15, 15, kBlack},
    {13, 13, 0, 15, kBlack},
    {2, 11, 2, 13, kFace},
}};

// The sunken frame lights the raised one from the other side.
QRgb sunken(QRgb colour) {
    if (colour == kLight) {
        return kBlack;
    }
    if (colour == kBlack) {
        return kLight;
    }
    if (colour == kMiddle) {
        return kDark;
    }
    if (colour == kDark) {
        return kMiddle;
    }
    return colour;
}

// A glyph row: up to two runs of white from first to last column (a second run with first 0 is
// absent). Glyphs take rows 3..9 of the normal picture.
struct GlyphRow {
    int first1, last1, first2, last2;
};
constexpr int kGlyphTop = 3;
constexpr int kGlyphRows = 7;
using Glyph = std::array<GlyphRow, kGlyphRows>;

const Glyph kCloseGlyph = {{
    {4, 5, 10, 11},
    {5, 6, 9, 10},
    {6, 9, 0, 0},
    {7, 8, 0, 0},
    {6, 9, 0, 0},
    {5, 6, 9, 10},
    {4, 5, 10, 11},
}};
const Glyph kLeftGlyph = {{
    {8, 9, 0, 0},
    {7, 8, 0, 0},
    {6, 7, 0, 0},
    {5, 6, 0, 0},
    {6, 7, 0, 0},
    {7, 8, 0, 0},
    {8, 9, 0, 0},
}};
const Glyph kRightGlyph = {{
    {6, 7, 0, 0},
    {7, 8, 0, 0},
    {8, 9, 0, 0},
    {9, 10, 0, 0},
    {8, 9, 0, 0},
    {7, 8, 0, 0},
    {6, 7, 0, 0},
}};

const Glyph& glyphOf(ManualButton button) {
    switch (button) {
        case ManualButton::Close:
            return kCloseGlyph;
        case ManualButton::Left:
            return kLeftGlyph;
        case ManualButton::Right:
            break;
    }
    return kRightGlyph;
}

void paintRun(QImage& image, int row, int first, int last, QRgb colour) {
    for (int col = first; col <= last; ++col) {
        image.setPixel(col, row, colour);
    }
}

}  // namespace

QImage manualButtonPicture(ManualButton button, bool pressed) {
    QImage image(kManualButtonWidth, kManualButtonHeight, QImage::Format_RGB32);
    for (const FrameRun& run : kRaisedFrame) {
        const QRgb colour = pressed ? sunken(run.colour) : run.colour;
        for (int row = run.firstRow; row <= run.lastRow; ++row) {
            paintRun(image, row, run.firstCol, run.lastCol, colour);
        }
    }
    const int shift = pressed ? 1 : 0;
    const Glyph& glyph = glyphOf(button);
    for (int i = 0; i < kGlyphRows; ++i) {
        const GlyphRow& g = glyph[i];
        const int row = kGlyphTop + i + shift;
        paintRun(image, row, g.first1 + shift, g.last1 + shift, kWhite);
        if (g.first2 != 0) {
            paintRun(image, row, g.first2 + shift, g.last2 + shift, kWhite);
        }
    }
    return image;
}

}  // namespace mr
