/*
 * Composes a picture of the handheld at the skin's own size and fits it into a rectangle on a
 * manual page. A FaceState is turned into a set of LCD elements, whose records are looked up in a
 * cache shared by all pages. The figures go onto a private copy of the bare face, followed by the
 * digits, the screen cover and last the manual's marks. Only the finished picture is scaled, so
 * the steps before that work in unscaled face coordinates. The function that locates a button
 * repeats the same fit, so the two must change together.
 */
#include "face_drawing.h"

#include "core/lcd/lcd_tables.h"
#include "face.h"
#include "lcd_figures.h"
#include "skin_geometry.h"

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <algorithm>
#include <map>
#include <set>

namespace mr::manual {

namespace {

// The fit below uses this header's size while figures, caps and slots come in skin coordinates. If
// the two sizes differed, rings and button positions would drift from the picture.
static_assert(kFaceWidth == skin::kFaceWidth && kFaceHeight == skin::kFaceHeight);

const QColor kHighlight(255, 196, 0);
const QColor kTagInk(176, 36, 44);

// The skin's records by element, and the face picture, drawn once for all pages.
struct SkinArt {
    std::map<El, skin::SkinRecord> records;
    QImage face;
    QImage cover;
};

// Built on the first call and kept until the program ends. Callers get a const reference to shared
// art, so anything that draws must work on a copy.
const SkinArt& skinArt() {
    static const SkinArt art = [] {
        SkinArt a;
        const std::vector<skin::SkinRecord> records = skin::skinRecords();
        for (const skin::SkinRecord& r : records) {
            // emplace keeps the first record if an element occurs twice.
            a.records.emplace(r.element, r);
        }
        a.face = skin::drawFace(records, false);
        a.cover = skin::drawScreenCover();
        return a;
    }();
    return art;
}

// The switch has no default, so a compiler can warn when a new FaceButton lacks a case. The return
// after it serves only values outside the enum.
skin::Button skinButton(FaceButton b) {
    switch (b) {
        case FaceButton::GameA:
            return skin::Button::GameA;
        case FaceButton::GameB:
            return skin::Button::GameB;
        case FaceButton::Time:
            return skin::Button::Time;
        case FaceButton::Set:
            return skin::Button::Set;
        case FaceButton::Nw:
            return skin::Button::NW;
        case FaceButton::Ne:
            return skin::Button::NE;
        case FaceButton::Sw:
            return skin::Button::SW;
        case FaceButton::Se:
            return skin::Button::SE;
    }
    return skin::Button::GameA;
}

El labelElement(FaceLabel l) {
    switch (l) {
        case FaceLabel::Time1:
            return El::im_panel_time_1;
        case FaceLabel::Time2:
            return El::im_panel_time_2;
        case FaceLabel::Alarm:
            return El::im_panel_alarm;
        case FaceLabel::Chrono:
            return El::im_panel_chrono;
        case FaceLabel::Date:
            return El::im_panel_date;
        case FaceLabel::GameA:
            return El::im_panel_game_a;
        case FaceLabel::GameB:
            return El::im_panel_game_b;
    }
    return El::im_panel_game_a;
}

// The LCD figures a state lights, as the device would switch them.
std::set<El> litFigures(const FaceState& s) {
    // A set, so a label listed twice is drawn once, and the figures come out in ascending El order
    // whatever the order of the insertions here.
    std::set<El> lit;
    if (s.colon) {
        lit.insert(El::im_panel_time_colon);
    }
    if (s.am) {
        lit.insert(El::im_panel_time_am);
    }
    if (s.pm) {
        lit.insert(El::im_panel_time_pm);
    }
    if (s.bell) {
        lit.insert(El::im_panel_bell);
    }
    for (FaceLabel l : s.labels) {
        lit.insert(labelElement(l));
    }
    // Marks light cumulatively from 1: a count of 2 lights marks 1 and 2. The clamp keeps
    // MissMarks within 1 to 10, and a count of 0 or less lights none.
    for (int mark = 1; mark <= std::clamp(s.missMarks, 0, 10); ++mark) {
        lit.insert(MissMarks(mark));
    }
    for (std::size_t i = 0; i < kPosts.size(); ++i) {
        const Post post = kPosts[i];
        if (s.heroes[i]) {
            lit.insert(HeroFigures(post.row, post.col).body);
        }
        if (s.obstacles[i]) {
            lit.insert(ObstacleFigures(post.row, post.col));
        }
        if (s.missFigures[i]) {
            lit.insert(MissFigures(post.row, post.col));
        }
    }
    for (int row = 1; row <= 2; ++row) {
        for (int col = 1; col <= 10; ++col) {
            if (s.items[row - 1][col - 1]) {
                lit.insert(ItemFigures(row, col));
            }
        }
    }
    return lit;
}

// The digit d as the skin's number picture, shown in slot 1..4.
void drawDigit(QPainter& p, int slot, char digit) {
    // A blank slot holds a space and leaves the bare LCD showing.
    if (digit < '0' || digit > '9') {
        return;
    }
    const skin::SkinRecord& glyph = skinArt().records.at(NumberGlyphs(digit - '0'));
    // renderFigure gives a picture laid out on the whole face, so the glyph is cut out by its box
    // before it is moved to the slot.
    p.drawImage(skin::digitSlot(slot).topLeft(), skin::renderFigure(glyph).copy(glyph.box));
}

void drawHighlights(QPainter& p, const FaceState& s) {
    for (FaceButton b : s.highlighted) {
        const skin::ButtonShape& shape = skin::buttonShape(skinButton(b));
        // The ring's line runs 6 pixels outside the cap. With a pen 4 wide it covers 4 to 8 pixels
        // out, which leaves a gap around the button.
        const QRectF ring = shape.cap.adjusted(-6, -6, 6, 6);
        p.setPen(QPen(kHighlight, 4));
        p.setBrush(Qt::NoBrush);
        // Equal sides mean a round cap. Other caps get corners of half the ring's height, which
        // makes the ends of a wide ring semicircles.
        if (shape.cap.width() == shape.cap.height()) {
            p.drawEllipse(ring);
        } else {
            p.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
        }
    }
}

void drawPostNumbers(QPainter& p, const FaceState& s) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    for (int post : s.postNumbers) {
        // The number indexes kPosts below, so values outside 1 to 4 are skipped.
        if (post < 1 || post > 4) {
            continue;
        }
        const Post at = kPosts[static_cast<std::size_t>(post - 1)];
        const skin::RowLayout& row = skin::rowLayout(at.row);
        // Beside the hero's place, above the rail, where no figure stands.
        const QPointF tag(skin::heroCentreX(at.row, at.col) - 22 * row.scale,
                          row.railY - 34 * row.scale);
        // The pen colours both the disc's outline and the number drawn after it.
        p.setPen(QPen(kTagInk, 1.6));
        p.setBrush(Qt::white);
        p.drawEllipse(tag, 8, 8);
        p.drawText(QRectF(tag.x() - 8, tag.y() - 8, 16, 16), Qt::AlignCenter,
                   QString::number(post));
    }
}

}  // namespace

FaceState allSegmentsLit() {
    FaceState s;
    // An 8 uses all seven segments of a digit. No buttons or post numbers are set, so the picture
    // carries none of the manual's marks.
    s.digits = {'8', '8', '8', '8'};
    s.colon = s.am = s.pm = s.bell = true;
    s.labels = {FaceLabel::Time1, FaceLabel::Time2, FaceLabel::Alarm, FaceLabel::Chrono,
                FaceLabel::Date,  FaceLabel::GameA, FaceLabel::GameB};
    s.missMarks = 10;
    s.obstacles = {true, true, true, true};
    for (auto& row : s.items) {
        row.fill(true);
    }
    s.heroes = {true, true, true, true};
    s.missFigures = {true, true, true, true};
    return s;
}

// heroPost must be 1 to 4, as it indexes the array unchecked, and score must not be negative.
FaceState gameInPlay(int heroPost, int score, FaceLabel game) {
    FaceState s;
    s.labels = {game};
    // Only the last four digits show: 10036 becomes 36.
    const int shown = score % 10000;
    const int digits[4] = {shown / 1000, shown / 100 % 10, shown / 10 % 10, shown % 10};
    bool leading = true;
    for (int i = 0; i < 4; ++i) {
        // Zeros are blanked until the first other digit, but never in the last slot. A score of
        // 142 gives a blank and 1, 4, 2; a score of 0 gives three blanks and 0.
        leading = leading && digits[i] == 0 && i < 3;
        s.digits[i] = leading ? ' ' : static_cast<char>('0' + digits[i]);
    }
    s.heroes[heroPost - 1] = true;
    for (int post = 1; post <= 4; ++post) {
        s.obstacles[post - 1] = post != heroPost;
    }
    return s;
}

void drawFace(QPainter& painter, const QRectF& target, const FaceState& state) {
    const SkinArt& art = skinArt();
    // The face at its own size first, in the program's stacking order (the figures, then the
    // glass over the LCD), then scaled onto the page in one smooth step.
    QImage face = art.face.copy();
    {
        // The inner block ends this painter before the picture is drawn onto the page.
        QPainter p(&face);
        const std::set<El> lit = litFigures(state);
        for (El e : lit) {
            // An element without a record is passed over here, while the digits and the cover use
            // at(), which throws if theirs is absent.
            if (const auto it = art.records.find(e); it != art.records.end()) {
                p.drawImage(0, 0, skin::renderFigure(it->second));
            }
        }
        for (int slot = 1; slot <= 4; ++slot) {
            drawDigit(p, slot, state.digits[static_cast<std::size_t>(slot - 1)]);
        }
        const skin::SkinRecord& cover = art.records.at(El::im_background_screen_top);
        p.drawImage(cover.box.topLeft(), art.cover);
        p.setRenderHint(QPainter::Antialiasing);
        drawHighlights(p, state);
        drawPostNumbers(p, state);
    }
    // The smaller ratio keeps the whole face inside the target. For 340 by 200 the height decides:
    // 200 / 370 is about 0.54, so the face is about 302 wide with some 19 free on each side.
    const qreal scale = std::min(target.width() / kFaceWidth, target.height() / kFaceHeight);
    const QSizeF size(kFaceWidth * scale, kFaceHeight * scale);
    const QRectF place(target.center() - QPointF(size.width(), size.height()) / 2, size);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, face);
    painter.restore();
}

// Must use the same scale and centring as drawFace. With a target of 558 by 370 at the origin, the
// result is the cap's own centre.
QPointF buttonCentre(const QRectF& target, FaceButton button) {
    const qreal scale = std::min(target.width() / kFaceWidth, target.height() / kFaceHeight);
    const QPointF origin = target.center() - QPointF(kFaceWidth, kFaceHeight) * scale / 2;
    return origin + skin::buttonShape(skinButton(button)).cap.center() * scale;
}

}  // namespace mr::manual
