#pragma once
// The handheld's face on the manual pages, as the default skin draws it: the skin generator's own
// face and LCD figures, with the figures a FaceState names lit, and the manual's marks over them
// (rings around highlighted buttons, the posts' numbers).

#include <QPainter>
#include <QRectF>
#include <array>
#include <vector>

namespace mr::manual {

enum class FaceLabel { Time1, Time2, Alarm, Chrono, Date, GameA, GameB };
enum class FaceButton { GameA, GameB, Time, Set, Nw, Ne, Sw, Se };

struct FaceState {
    std::array<char, 4> digits{' ', ' ', ' ', ' '};  // '0'..'9' or ' ' for a blank slot
    bool colon = false;
    bool am = false;
    bool pm = false;
    bool bell = false;
    std::vector<FaceLabel> labels;
    int missMarks = 0;             // 0..10
    std::array<bool, 4> heroes{};  // [post - 1]
    std::array<bool, 4> obstacles{};
    std::array<std::array<bool, 10>, 2> items{};  // [row - 1][column - 1]
    std::array<bool, 4> missFigures{};
    std::vector<FaceButton> highlighted;
    std::vector<int> postNumbers;  // posts marked with their number on the LCD
};

// Every segment lit, as at power-up.
FaceState allSegmentsLit();
// The game as it stands in play: hero at a post, the other posts' obstacles shown.
FaceState gameInPlay(int heroPost, int score, FaceLabel game);

// The face's own size, the skin's; drawFace scales it into the target rectangle, keeping its
// shape.
inline constexpr qreal kFaceWidth = 558;
inline constexpr qreal kFaceHeight = 370;

void drawFace(QPainter& painter, const QRectF& target, const FaceState& state);

// Where a button lies on the face drawn in target (for pointers drawn by the pages).
QPointF buttonCentre(const QRectF& target, FaceButton button);

}  // namespace mr::manual
