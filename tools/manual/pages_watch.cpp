// Pages 1 to 4: the cover, the watch, choosing a game, the posts and the hero.

#include "face_drawing.h"
#include "page_canvas.h"
#include "pages.h"

namespace mr::manual {

// The empty title suppresses the standard heading band, and the cover paints a taller one of its
// own: 78 pixels of ink and 3 of accent. The page number at the foot is still drawn by the
// constructor.
QImage drawCoverPage() {
    PageCanvas page(1, QString());
    QPainter& p = page.painter();
    p.fillRect(QRectF(0, 0, kPageWidth, 78), kInk);
    p.fillRect(QRectF(0, 78, kPageWidth, 3), kAccent);
    // The pen sets the colour of text, so it changes to white for the subtitle. Neither colour
    // reaches the paragraphs below, because paragraph() sets its own pen.
    p.setPen(QColor(236, 214, 140));
    p.setFont(manualFont(34, true));
    p.drawText(QRectF(0, 8, kPageWidth, 42), Qt::AlignCenter, QStringLiteral("MOON RAMBLER"));
    p.setPen(Qt::white);
    p.setFont(manualFont(13));
    p.drawText(QRectF(0, 50, kPageWidth, 20), Qt::AlignCenter,
               QStringLiteral("Playclock pocket LCD game with watch"));

    // The height limits this picture: the face becomes about 302 by 200 and sits centred in the
    // 340 wide box.
    drawFace(p, QRectF(70, 92, 340, 200), allSegmentsLit());

    page.paragraph(QRectF(40, 296, 400, 20), QStringLiteral("Instruction manual"), 16, true,
                   Qt::AlignHCenter | Qt::AlignTop);
    // The box ends at 342, exactly where the page number's box begins, so longer text would need
    // room from above.
    page.paragraph(QRectF(40, 318, 400, 24),
                   QStringLiteral("Turn the pages with the arrow buttons or the Left and Right "
                                  "keys. Esc closes the manual."),
                   10, false, Qt::AlignHCenter | Qt::AlignTop);
    return page.finish();
}

// The face at the left shows the TIME 1 display, the first row of the table below, with a ring
// around the button that steps through the displays.
QImage drawWatchPage() {
    PageCanvas page(2, QStringLiteral("The watch"));
    QPainter& p = page.painter();
    // A new FaceState has everything off, so only the parts set here light up.
    FaceState clock;
    clock.labels = {FaceLabel::Time1};
    // One character per slot, with the colon a separate figure: together with PM this reads 10:08
    // in the evening.
    clock.digits = {'1', '0', '0', '8'};
    clock.colon = true;
    clock.pm = true;
    clock.highlighted = {FaceButton::Time};
    drawFace(p, QRectF(12, 46, 206, 137), clock);

    page.paragraph(QRectF(230, 50, 234, 140),
                   QStringLiteral("Your Moon Rambler is a watch as well as a game. Press TIME to "
                                  "step through its five displays; after DATE comes TIME 1 "
                                  "again.\n\nWhen it is switched on, every figure lights up. "
                                  "Press any front button to bring up the clock. The small SET "
                                  "button has no function on this model."),
                   11);

    // Five displays, as the text above counts them, in the order TIME steps through. The heading
    // and five rows of 19 pixels end at 310, 6 above the closing line.
    page.table(
        QPointF(16, 196), {78, 370}, {QStringLiteral("Display"), QStringLiteral("Shows")},
        {
            {QStringLiteral("TIME 1"),
             QStringLiteral("the time of day with AM or PM; the colon blinks every "
                            "half second")},
            {QStringLiteral("TIME 2"), QStringLiteral("the same time, under the second label")},
            {QStringLiteral("ALARM"),
             QStringLiteral("12:00 AM; this alarm cannot be set and never rings")},
            {QStringLiteral("CHRONO"), QStringLiteral("00:00; the chronograph stands still")},
            {QStringLiteral("DATE"),
             QStringLiteral("month and day: 12 25 is the 25th of December")},
        },
        11, 19);
    page.paragraph(QRectF(16, 316, 448, 20),
                   QStringLiteral("The time and date are those of your computer."), 10);
    return page.finish();
}

// The left column flows from one paragraph to the next, while the face and the closing text have
// fixed places.
QImage drawGameChoicePage() {
    PageCanvas page(3, QStringLiteral("Game A and game B"));
    QPainter& p = page.painter();
    // Only game A's label lights, as a single game is chosen at a time, but both buttons are
    // ringed because the text explains both. The 125 shows with its first slot blank.
    FaceState choice = gameInPlay(1, 125, FaceLabel::GameA);
    choice.highlighted = {FaceButton::GameA, FaceButton::GameB};
    drawFace(p, QRectF(250, 46, 218, 145), choice);

    qreal y = page.paragraph(
        QRectF(16, 50, 226, 150),
        QStringLiteral("From any watch display, press GAME A or GAME B. The game's label and its "
                       "best score appear, a start tune plays, and the game begins 1.75 seconds "
                       "later."),
        11);
    // Starts 8 pixels below the real end of the first paragraph, so the gap stays the same however
    // that text wraps.
    y = page.paragraph(QRectF(16, y + 8, 226, 100),
                       QStringLiteral("Keep the button held to look at the best score as long "
                                      "as you like: the game then begins when you let go."),
                       11);
    // This start is fixed and does not follow the left column. It clears the face, which ends at
    // 191, but the column must end above 206 too.
    page.paragraph(QRectF(16, 206, 448, 120),
                   QStringLiteral("Game B is the harder game. Its rocks roll faster from the "
                                  "start, and from 4 points on one more rock may be on the "
                                  "tracks at a time than in game A.\n\nOnce a game is chosen, "
                                  "the front buttons rest until it is over: a game ends only "
                                  "with its fifth miss. Its score then shows until you choose "
                                  "again, or for 30 seconds, after which the clock returns."),
                   11);
    return page.finish();
}

// Ties the post numbers to the gold buttons by marking both on one picture, then explains movement
// and catching in the text around it.
QImage drawPostsPage() {
    PageCanvas page(4, QStringLiteral("The posts and the hero"));
    QPainter& p = page.painter();
    // The hero takes post 2, so obstacles light at 1, 3 and 4, and the score of 7 follows three
    // blanks.
    FaceState board = gameInPlay(2, 7, FaceLabel::GameA);
    // Row and place both count from 0: the upper track gets rocks at places 1 and 6, the lower at
    // 9 and 4.
    board.items[0][0] = board.items[0][5] = true;
    board.items[1][8] = board.items[1][3] = true;
    // The numbers are drawn beside the hero's places on the LCD, while the rings go around the
    // four buttons that send him there.
    board.postNumbers = {1, 2, 3, 4};
    board.highlighted = {FaceButton::Nw, FaceButton::Ne, FaceButton::Sw, FaceButton::Se};
    const QRectF faceBox(16, 46, 250, 166);
    drawFace(p, faceBox, board);

    // Arrows for the two directions of travel, beside the drawing.
    p.setPen(QPen(kAccent, 2));
    // drawFace leaves this painter's pen and font as they were, so both are set here for the
    // captions. The first caption starts 2 pixels below the face's box, which ends at 212.
    p.setFont(manualFont(10, true));
    p.drawText(QRectF(16, 214, 250, 14), Qt::AlignCenter,
               QStringLiteral("upper track: left to right  \u2192"));
    p.drawText(QRectF(16, 228, 250, 14), Qt::AlignCenter,
               QStringLiteral("\u2190  lower track: right to left"));

    // Fills the column right of the picture and ends at 250, where the full-width paragraph
    // begins.
    page.paragraph(QRectF(278, 50, 188, 200),
                   QStringLiteral("Moon rocks roll along two tracks of ten places, one place at "
                                  "a time.\n\nEach track has two posts, at its fourth and its "
                                  "seventh place. The four gold buttons send the hero to a "
                                  "post:\n1 upper left, 2 upper right,\n3 lower left, 4 lower "
                                  "right."),
                   11);
    page.paragraph(QRectF(16, 250, 448, 90),
                   QStringLiteral("Stand at a post when a rock arrives there, or get there "
                                  "before the game's next step, and the rock is caught. A "
                                  "caught rock rolls on to the second post of its track, where "
                                  "it can be caught once more. After each move the hero needs "
                                  "a short moment before he can move again."),
                   11);
    return page.finish();
}

}  // namespace mr::manual
