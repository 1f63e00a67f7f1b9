#pragma once
// The layout of the default skin: where the body, the LCD, the buttons and each of the 84 skin
// records sit on the 558 x 370 face. Everything follows from the few constants here, so moving a
// row or the LCD moves every figure that belongs to it.

#include "core/lcd/elements.h"

#include <QRect>
#include <QRectF>
#include <QString>
#include <array>
#include <vector>

namespace mr::skin {

inline constexpr int kFaceWidth = 558;
inline constexpr int kFaceHeight = 370;
inline constexpr int kRecordCount = 84;

// The handheld's outline; everything outside it stays see-through.
inline constexpr QRectF kBody{1, 1, 556, 368};
inline constexpr qreal kBodyRadius = 30;
// The inset plate that carries the printing and the buttons.
inline constexpr QRectF kPlate{10, 10, 538, 350};
inline constexpr qreal kPlateRadius = 22;

// The liquid-crystal glass, and the dark frame around it with the title in its lower band.
inline constexpr QRect kLcd{124, 46, 322, 206};
inline constexpr QRectF kFrame{110, 32, 350, 258};
// The middle of the game area: the posts lie around it, a little right of the face's middle.
inline constexpr qreal kLcdCentreX = kLcd.x() + kLcd.width() / 2.0;

enum class Button { GameA, GameB, Time, Set, NW, NE, SW, SE };

struct ButtonShape {
    Button button;
    QRectF cap;     // the visible button itself
    QString label;  // printed next to it on the plate
};

// All eight buttons, in the order the face draws them.
const std::array<ButtonShape, 8>& buttonShapes();
const ButtonShape& buttonShape(Button b);
// The clickable area of a button, which is also the place of its pressed picture: the cap and a
// little of the plate around it.
QRect buttonArea(Button b);

// One row of the game area. Row 1 (upper, farther away) runs left to right, row 2 (lower, nearer)
// right to left; the nearer row is drawn a little larger.
struct RowLayout {
    qreal pitch;    // distance between two cells
    qreal post4X;   // centre of column 4
    qreal railY;    // the items walk on this line
    qreal groundY;  // floor of the pits at the posts, where the hero stands
    qreal scale;    // size of the row's figures against row 1
    int direction;  // +1: items walk to the right, -1: to the left
};
const RowLayout& rowLayout(int row);

qreal cellCentreX(int row, int col);
// The hero's place at a post: the pose overlays of the window put him slightly off the cell
// centre at some posts, and the picture follows them.
qreal heroCentreX(int row, int col);
// Half the width of the gap in the rail at a post.
qreal gapHalfWidth(int row);
// Where an item that fell at a post lies: on the ground just before the pit.
qreal missCentreX(int row, int col);

// Where the status figures sit: labels, digits, signs and miss marks.
inline constexpr QRect kDigitCell{0, 0, 17, 30};
QRect digitSlot(int slot);  // 1..4

enum class Figure {
    Face,
    Cover,
    PressedButton,
    ButtonArea,
    NumberGlyph,
    DigitSlot,
    Colon,
    Text,  // mode labels and the AM/PM signs
    Bell,
    MissMark,
    Hero,
    Obstacle,
    Item,
    Miss,
};

// One record of Config.ini: the element it describes, what is drawn for it and the box the
// drawing is meant for. Figures are cropped to their ink afterwards, so the box is generous.
struct SkinRecord {
    int number = 0;
    El element{};
    Figure figure = Figure::Face;
    QRect box;
    int row = 0;
    int col = 0;
    int value = 0;  // the digit of a number picture, the index of a miss mark, the digit slot
    Button button{};
    QString text;
    qreal textSize = 0;  // pixel size of a label's letters
};

// The 84 records in the order Config.ini numbers them.
std::vector<SkinRecord> skinRecords();

// Figures drawn in the LCD: the records that are liquid-crystal shapes.
bool isLcdFigure(Figure f);

}  // namespace mr::skin
