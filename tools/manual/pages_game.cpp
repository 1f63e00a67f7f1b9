// Pages 5 to 8: scoring, misses and game over, the keys, the menu.

#include "face_drawing.h"
#include "page_canvas.h"
#include "pages.h"

namespace mr::manual {

// The face fills the right side and the rules the left, with the table across the full width
// below. The sample score of 142 belongs to the table's last row, and its three rocks keep within
// the 6 given there for game B.
QImage drawScoringPage() {
    PageCanvas page(5, QStringLiteral("Scoring"));
    QPainter& p = page.painter();
    FaceState play = gameInPlay(3, 142, FaceLabel::GameB);
    // Indexes count from 0, so these light row 1 place 4, row 2 place 7 and row 2 place 2.
    play.items[0][3] = play.items[1][6] = play.items[1][1] = true;
    drawFace(p, QRectF(290, 46, 178, 119), play);

    // The text and the table state the same rules and must change together. The faster steps of
    // the second hundred, for example, are the 0.44 s and 0.38 s of the last row.
    page.paragraph(QRectF(16, 50, 266, 120),
                   QStringLiteral("Every rock you catch scores one point; a rock caught at both "
                                  "posts of its track scores two. The display shows the last "
                                  "four digits of the score.\n\nAs the score grows, more rocks "
                                  "may roll at once and, in the second hundred, they roll "
                                  "faster. Every 200 points the game starts gently again."),
                   11);
    // The first column counts points within each run of 200, so by the text above a score of 205
    // stands at 5 and falls in the second row. The widths add up to 448, the page less a margin of
    // 16 on each side. Six rows of 17 pixels end at 278, which leaves 8 before the next paragraph;
    // another row would run into it.
    page.table(QPointF(16, 176), {120, 82, 82, 82, 82},
               {QStringLiteral("Points (of 200)"), QStringLiteral("Rocks A"),
                QStringLiteral("Rocks B"), QStringLiteral("Step A"), QStringLiteral("Step B")},
               {
                   {QStringLiteral("0 to 3"), "1", "1", "0.50 s", "0.44 s"},
                   {QStringLiteral("4 to 29"), "3", "4", "0.50 s", "0.44 s"},
                   {QStringLiteral("30 to 39"), "4", "5", "0.50 s", "0.44 s"},
                   {QStringLiteral("40 to 99"), "5", "6", "0.50 s", "0.44 s"},
                   {QStringLiteral("100 to 199"), "5", "6", "0.44 s", "0.38 s"},
               });
    // As a rock moves on every second step, a step of 0.50 s means one place per second.
    page.paragraph(QRectF(16, 286, 448, 56),
                   QStringLiteral("The tracks take turns: a rock moves one place every second "
                                  "step. Each game keeps its best score, also when the "
                                  "simulator is closed; \"Reset Hiscores\" in the menu sets "
                                  "both to 0."),
                   10);
    return page.finish();
}

// Shows the moment after a miss: the hero stands at post 1 while the miss figure lights at post 3.
// The score of 36 appears as two blanks and 3, 6.
QImage drawMissesPage() {
    PageCanvas page(6, QStringLiteral("Misses and game over"));
    QPainter& p = page.painter();
    FaceState miss = gameInPlay(1, 36, FaceLabel::GameA);
    // These changes must follow gameInPlay, which returns a complete state and would overwrite
    // them.
    miss.missMarks = 2;
    miss.missFigures[2] = true;
    // gameInPlay lights the obstacle at each post without the hero, here 2, 3 and 4. Post 3's is
    // put out so that the miss figure stands there alone.
    miss.obstacles[2] = false;
    miss.items[0][6] = true;
    drawFace(p, QRectF(16, 46, 206, 137), miss);

    // The box starts 10 pixels right of the face and ends at 464, in line with the full-width text
    // below.
    page.paragraph(QRectF(232, 50, 232, 140),
                   QStringLiteral("A rock that reaches a post where the hero is not is a miss. "
                                  "The game stops, a flash marks the post, the rock is gone and "
                                  "one more miss mark lights up. After a short pause the game "
                                  "goes on with the rocks where they were."),
                   11);
    // Its real bottom is kept, so the bold paragraph follows 10 pixels under it even if the
    // wording or the font's line breaks change.
    qreal y = page.paragraph(
        QRectF(16, 196, 448, 80),
        QStringLiteral("The fifth miss ends the game. A closing tune plays and the last picture "
                       "of the game stays on the display for 30 seconds; then the clock "
                       "returns. A score better than the game's best is kept as its new best."),
        11);
    page.paragraph(QRectF(16, y + 10, 448, 60),
                   QStringLiteral("To play again, press GAME A or GAME B, even while the last "
                                  "picture shows. TIME brings back the clock at once."),
                   11, true);
    return page.finish();
}

// Mostly text, with no picture of the face. The table has a fixed place and the paragraphs run on
// below it.
QImage drawKeysPage() {
    PageCanvas page(7, QStringLiteral("Keys, mouse and gamepad"));
    // Cells match columns by position, so a button without arrow keys needs an empty string;
    // leaving it out would move the gamepad entry one column to the left. The heading and seven
    // rows of 18 pixels end at 190, just above the text at 194.
    page.table(QPointF(16, 46), {130, 36, 112, 170},
               {QStringLiteral("Button"), QStringLiteral("Key"), QStringLiteral("Arrow keys"),
                QStringLiteral("Gamepad")},
               {
                   {QStringLiteral("GAME A"), "1", "", QStringLiteral("Start")},
                   {QStringLiteral("GAME B"), "2", "", QStringLiteral("Back")},
                   {QStringLiteral("TIME"), "3", "", QStringLiteral("X")},
                   {QStringLiteral("Post 1, upper left"), "Q", QStringLiteral("Left and Up"),
                    QStringLiteral("Up, left shoulder")},
                   {QStringLiteral("Post 2, upper right"), "P", QStringLiteral("Right and Up"),
                    QStringLiteral("Y, right shoulder")},
                   {QStringLiteral("Post 3, lower left"), "A", QStringLiteral("Left and Down"),
                    QStringLiteral("Down, left trigger")},
                   {QStringLiteral("Post 4, lower right"), "L", QStringLiteral("Right and Down"),
                    QStringLiteral("A, right trigger")},
               },
               11, 18);
    // The button names here explain the table's gamepad column, so a change to one may need a
    // change to the other. The returned bottom places the size shortcuts.
    const qreal text = page.paragraph(
        QRectF(16, 194, 448, 110),
        QStringLiteral("The arrow keys work in pairs, like a diagonal: hold one and press the "
                       "other. On a gamepad the D-pad and the left stick make the same "
                       "diagonals, and Up or Down alone on the D-pad is post 1 or 3. A and Y are "
                       "the lowest and highest of the four face buttons, X the left one. Plug a "
                       "pad in at any time.\n\nYou can also click the buttons on the face with "
                       "the left mouse button; resting the pointer on a button shows its key. "
                       "Choose other keys with \"Key settings\" in the menu, other pad buttons in "
                       "the settings file (see the Readme). Drag the handheld to move it."),
        10);
    // The size shortcuts, whatever the key settings.
    page.paragraph(QRectF(16, text + 8, 448, 36),
                   QStringLiteral("Size: Ctrl and + (or =) makes the handheld larger, up to four "
                                  "times; Ctrl and - smaller; Ctrl and 0 gives its normal size."),
                   10, true);
    return page.finish();
}

// A short introduction, the table of commands and a closing note, at fixed heights.
QImage drawMenuPage() {
    PageCanvas page(8, QStringLiteral("The menu"));
    page.paragraph(QRectF(16, 48, 448, 30),
                   QStringLiteral("Right-click the handheld to open its menu. The keys work "
                                  "without opening it."),
                   11);
    // Commands without a shortcut carry an empty second cell. The heading and eleven rows of 18
    // pixels end at 288, so one more command would reach 306 and cover the start of the note at
    // 296.
    page.table(QPointF(16, 72), {330, 118}, {QStringLiteral("Command"), QStringLiteral("Key")},
               {
                   {QStringLiteral("About..."), "F1"},
                   {QStringLiteral("View 'Readme.txt'"), "F2"},
                   {QStringLiteral("View 'Whatsnew.txt'"), "F3"},
                   {QStringLiteral("View manual"), "F4"},
                   {QStringLiteral("Edit configuration file"), ""},
                   {QStringLiteral("Key settings"), ""},
                   {QStringLiteral("Reset Hiscores"), ""},
                   {QStringLiteral("Display in fullscreen mode"), "F12"},
                   {QStringLiteral("Size: normal, 2\u00d7, 3\u00d7, 4\u00d7, fit to screen"),
                    QStringLiteral("Ctrl and +, -, 0")},
                   {QStringLiteral("Display splash screen at startup"), ""},
                   {QStringLiteral("Exit"), "Esc"},
               },
               11, 18);
    // The box ends at 336, clear of the page number, which starts at 342.
    page.paragraph(
        QRectF(16, 296, 448, 40),
        QStringLiteral("In full screen the menu symbol in the top-left corner opens "
                       "the same list, all but Size. The game goes on while a menu is open. Every "
                       "setting is saved the moment it changes."),
        10);
    return page.finish();
}

// Each case must agree with the number its page passes to PageCanvas, since that is what the foot
// of the page prints. A new page needs a case here and a higher kPageCount, which the program's
// loop and the printed total both follow.
QImage drawManualPage(int n) {
    switch (n) {
        case 1:
            return drawCoverPage();
        case 2:
            return drawWatchPage();
        case 3:
            return drawGameChoicePage();
        case 4:
            return drawPostsPage();
        case 5:
            return drawScoringPage();
        case 6:
            return drawMissesPage();
        case 7:
            return drawKeysPage();
        case 8:
            return drawMenuPage();
        default:
            // A null image for numbers outside 1 to 8. Saving one fails, so the program would
            // report that page as not written.
            return {};
    }
}

}  // namespace mr::manual
