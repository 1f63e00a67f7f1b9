#include "skin_geometry.h"

#include "core/lcd/lcd_tables.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mr::skin {

namespace {

// Post buttons: large and round, one pair on each side of the frame, level with the two rows.
constexpr qreal kPostButtonRadius = 28;
constexpr qreal kLeftButtonX = 62;
constexpr qreal kRightButtonX = 508;
constexpr qreal kUpperButtonY = 150;
constexpr qreal kLowerButtonY = 228;

// Front buttons: three small pills stacked in the top right corner, labels to their left.
constexpr QRectF kFirstPill{514, 42, 28, 11};
constexpr qreal kPillStep = 22;

// The Set button: a small round one in the bottom left corner.
constexpr qreal kSetX = 62;
constexpr qreal kSetY = 324;
constexpr qreal kSetRadius = 6;

// How much of the plate a pressed picture and a clickable area take around the cap.
constexpr int kAreaMargin = 4;

QRectF circle(qreal cx, qreal cy, qreal r) { return {cx - r, cy - r, 2 * r, 2 * r}; }

QRectF pill(int index) { return kFirstPill.translated(0, index * kPillStep); }

// The status strip along the top of the LCD.
constexpr int kStatusTop = kLcd.y() + 15;  // digits, game labels, signs
constexpr int kStatusStep = 14;            // from the upper to the lower of two stacked signs
constexpr int kDigitPitch = 21;
constexpr int kColonWidth = 14;  // the room between slots 2 and 3
constexpr int kModeLabelTop = kLcd.y() + 3;
constexpr int kModeLabelPitch = 40;
constexpr int kMissMarkPitch = 14;
constexpr int kMissMarkSize = 12;
constexpr int kMissMarkLeft = kLcd.x() + kLcd.width() - 10 - (4 * kMissMarkPitch + kMissMarkSize);

QRect boxAround(qreal cx, qreal top, qreal w, qreal h) {
    return QRectF(cx - w / 2, top, w, h).toAlignedRect();
}

}  // namespace

const std::array<ButtonShape, 8>& buttonShapes() {
    static const std::array<ButtonShape, 8> shapes = {{
        {Button::GameA, pill(0), QStringLiteral("GAME A")},
        {Button::GameB, pill(1), QStringLiteral("GAME B")},
        {Button::Time, pill(2), QStringLiteral("TIME")},
        {Button::Set, circle(kSetX, kSetY, kSetRadius), QStringLiteral("SET")},
        {Button::NW, circle(kLeftButtonX, kUpperButtonY, kPostButtonRadius), QString()},
        {Button::NE, circle(kRightButtonX, kUpperButtonY, kPostButtonRadius), QString()},
        {Button::SW, circle(kLeftButtonX, kLowerButtonY, kPostButtonRadius), QString()},
        {Button::SE, circle(kRightButtonX, kLowerButtonY, kPostButtonRadius), QString()},
    }};
    return shapes;
}

const ButtonShape& buttonShape(Button b) {
    for (const ButtonShape& s : buttonShapes()) {
        if (s.button == b) {
            return s;
        }
    }
    throw std::logic_error("unknown button");
}

QRect buttonArea(Button b) {
    return buttonShape(b).cap.toAlignedRect().adjusted(-kAreaMargin, -kAreaMargin, kAreaMargin,
                                                       kAreaMargin);
}

const RowLayout& rowLayout(int row) {
    // The column-4 centres and the pitches put the posts where the window's hero pose overlays
    // are: row 1 near x 248 and 320, row 2 near x 239 and 335.
    static const RowLayout rows[2] = {
        {24, 248, 124, 160, 1.0, +1},
        {32, 239, 195, 235, 1.14, -1},
    };
    return rows[row == 2 ? 1 : 0];
}

qreal cellCentreX(int row, int col) {
    const RowLayout& r = rowLayout(row);
    return r.post4X + (col - 4) * r.pitch;
}

qreal heroCentreX(int row, int col) {
    switch (postIndex(row, col)) {
        case 0:
            return 248;
        case 1:
            return 321;
        case 2:
            return 238;
        default:
            return 337;
    }
}

qreal gapHalfWidth(int row) { return std::round(12 * rowLayout(row).scale); }

qreal missCentreX(int row, int col) {
    const RowLayout& r = rowLayout(row);
    return cellCentreX(row, col) - r.direction * (gapHalfWidth(row) + 19 * r.scale);
}

QRect digitSlot(int slot) {
    // Four slots centred on the LCD, with the colon's room between the second and the third.
    const int total = 4 * kDigitCell.width() + 2 * (kDigitPitch - kDigitCell.width()) + kColonWidth;
    int left = static_cast<int>(std::lround(kLcdCentreX - total / 2.0));
    left += (slot - 1) * kDigitPitch;
    if (slot >= 3) {
        left += kColonWidth - (kDigitPitch - kDigitCell.width());
    }
    return kDigitCell.translated(left, kStatusTop);
}

bool isLcdFigure(Figure f) {
    switch (f) {
        case Figure::Face:
        case Figure::Cover:
        case Figure::PressedButton:
        case Figure::ButtonArea:
            return false;
        default:
            return true;
    }
}

std::vector<SkinRecord> skinRecords() {
    std::vector<SkinRecord> records;
    records.reserve(kRecordCount);
    auto add = [&records](El element, Figure figure, QRect box) -> SkinRecord& {
        SkinRecord r;
        r.number = static_cast<int>(records.size()) + 1;
        r.element = element;
        r.figure = figure;
        r.box = box;
        records.push_back(r);
        return records.back();
    };
    auto addButton = [&](El down, El top, Button b) {
        add(down, Figure::PressedButton, buttonArea(b)).button = b;
        add(top, Figure::ButtonArea, buttonArea(b)).button = b;
    };
    auto addText = [&](El element, QRect box, const char* text, qreal size) {
        SkinRecord& r = add(element, Figure::Text, box);
        r.text = QString::fromLatin1(text);
        r.textSize = size;
    };

    add(El::im_background, Figure::Face, QRect(0, 0, kFaceWidth, kFaceHeight));
    add(El::im_background_screen_top, Figure::Cover, kLcd);

    addButton(El::btn_game_a_down, El::btn_game_a_top, Button::GameA);
    addButton(El::btn_game_b_down, El::btn_game_b_top, Button::GameB);
    addButton(El::btn_time_down, El::btn_time_top, Button::Time);
    add(El::btn_set_top, Figure::ButtonArea, buttonArea(Button::Set)).button = Button::Set;
    addButton(El::btn_1_nw_down, El::btn_1_nw_top, Button::NW);
    addButton(El::btn_2_ne_down, El::btn_2_ne_top, Button::NE);
    addButton(El::btn_3_sw_down, El::btn_3_sw_top, Button::SW);
    addButton(El::btn_4_se_down, El::btn_4_se_top, Button::SE);

    // Game labels at the left end of the status strip.
    const int gameLabelLeft = kLcd.x() + 6;
    addText(El::im_panel_game_a, QRect(gameLabelLeft, kStatusTop, 52, 12), "GAME A", 8.5);
    addText(El::im_panel_game_b, QRect(gameLabelLeft, kStatusTop + kStatusStep, 52, 12), "GAME B",
            8.5);

    // Miss marks: two rows of five at the right end, filling left to right, top row first.
    for (int i = 0; i < 10; ++i) {
        const QRect box(kMissMarkLeft + (i % 5) * kMissMarkPitch,
                        kStatusTop + 1 + (i / 5) * (kMissMarkSize + 3), kMissMarkSize,
                        kMissMarkSize);
        add(MissMarks(i + 1), Figure::MissMark, box).value = i + 1;
    }

    for (int slot = 1; slot <= 4; ++slot) {
        add(DigitSlots(slot), Figure::DigitSlot, digitSlot(slot)).value = slot;
    }

    const QRect slot2 = digitSlot(2);
    const QRect slot3 = digitSlot(3);
    const int colonLeft = (slot2.right() + slot3.left()) / 2 - 2;
    add(El::im_panel_time_colon, Figure::Colon,
        QRect(colonLeft, kStatusTop, 6, kDigitCell.height()));

    const int signLeft = digitSlot(1).left() - 28;
    addText(El::im_panel_time_am, QRect(signLeft, kStatusTop, 26, 11), "AM", 7.5);
    addText(El::im_panel_time_pm, QRect(signLeft, kStatusTop + kStatusStep, 26, 11), "PM", 7.5);

    // Mode labels in one line above the digits, centred on the LCD.
    auto modeLabel = [&](int index) {
        return boxAround(kLcdCentreX + (index - 2) * kModeLabelPitch, kModeLabelTop, 40, 11);
    };
    addText(El::im_panel_time_1, modeLabel(0), "TIME 1", 7.5);
    addText(El::im_panel_time_2, modeLabel(1), "TIME 2", 7.5);
    add(El::im_panel_bell, Figure::Bell, QRect(digitSlot(4).right() + 7, kStatusTop + 1, 15, 15));
    addText(El::im_panel_alarm, modeLabel(2), "ALARM", 7.5);
    addText(El::im_panel_chrono, modeLabel(3), "CHRONO", 7.5);
    addText(El::im_panel_date, modeLabel(4), "DATE", 7.5);

    // Number pictures are only ever copied into the slots; they lie over slot 1.
    for (int d = 0; d <= 9; ++d) {
        add(NumberGlyphs(d), Figure::NumberGlyph, digitSlot(1)).value = d;
    }

    auto heroBox = [](int row, int col) {
        const RowLayout& r = rowLayout(row);
        const qreal hx = heroCentreX(row, col);
        const qreal gx = cellCentreX(row, col);
        const qreal half = std::max(15 * r.scale, std::abs(gx - hx) + gapHalfWidth(row) + 2);
        return QRectF(hx - half, r.railY - 2, 2 * half, r.groundY - r.railY + 4).toAlignedRect();
    };
    // The fallen plank hangs under the rail on the far side of the gap, a fallen item lies on the
    // ground on the near side: neither covers the hero's place in the pit.
    auto obstacleBox = [](int row, int col) {
        const RowLayout& r = rowLayout(row);
        const qreal x = cellCentreX(row, col) + r.direction * (gapHalfWidth(row) + 3);
        return QRectF(x - 8, r.railY - 3, 16, 28 * r.scale).toAlignedRect();
    };
    auto itemBox = [](int row, int col) {
        const RowLayout& r = rowLayout(row);
        const qreal w = 22 * r.scale;
        const qreal h = 24 * r.scale;
        return QRectF(cellCentreX(row, col) - w / 2, r.railY - h, w, h + 1).toAlignedRect();
    };
    auto missBox = [](int row, int col) {
        const RowLayout& r = rowLayout(row);
        const qreal x = missCentreX(row, col);
        const qreal w = 40 * r.scale;
        const qreal h = 30 * r.scale;
        return QRectF(x - w / 2, r.groundY - h, w, h + 1).toAlignedRect();
    };
    auto placeOnBoard = [](SkinRecord& r, int row, int col) {
        r.row = row;
        r.col = col;
    };

    for (const Post& p : kPosts) {
        placeOnBoard(add(HeroFigures(p.row, p.col).body, Figure::Hero, heroBox(p.row, p.col)),
                     p.row, p.col);
        placeOnBoard(
            add(ObstacleFigures(p.row, p.col), Figure::Obstacle, obstacleBox(p.row, p.col)), p.row,
            p.col);
    }
    for (int row = 1; row <= 2; ++row) {
        for (int col = 1; col <= 10; ++col) {
            placeOnBoard(add(ItemFigures(row, col), Figure::Item, itemBox(row, col)), row, col);
        }
    }
    for (const Post& p : kPosts) {
        placeOnBoard(add(MissFigures(p.row, p.col), Figure::Miss, missBox(p.row, p.col)), p.row,
                     p.col);
    }

    if (records.size() != static_cast<std::size_t>(kRecordCount)) {
        throw std::logic_error("the skin must describe exactly 84 records");
    }
    return records;
}

}  // namespace mr::skin
