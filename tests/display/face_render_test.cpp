// Painting the face: the window colour, stacking order, clipping, each kind's transparency, the
// backdrop's fits, the colour-key mask, and the view repainting only what the model changed.
#include "core/lcd/vid.h"
#include "display/face_view.h"
#include "picture_fixtures.h"
#include "skin/face_painter.h"
#include "skin/picture_loader.h"
#include "skin/skin_loader.h"
#include "skin/window_mask.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>

namespace mr {
namespace {

// Serves both as the window colour painted behind the pictures and as the key colour the mask
// leaves out. Pictures contain it only where a test puts it there on purpose.
const QColor kMagenta(255, 0, 255);
const QRgb kGray = qRgb(128, 128, 128);

// Wraps an image without going through the loader, so a test can give the same pixels whichever
// kind it wants to check.
PictureHandle picture(const QImage& image, PictureKind kind) {
    return std::make_shared<const QtPicture>(image, kind);
}

// A bitmap of one colour whose bottom-left pixel is another, the see-through one.
QImage keyedBitmap(int width, int height, QColor color, QColor key) {
    QImage image = test::solidImage(width, height, color);
    // QImage counts rows from the top, so the bottom-left pixel of a 4 x 4 bitmap is at 0, 3.
    image.setPixelColor(0, height - 1, key);
    return image;
}

// Each test gets a fresh model holding only the grey face. Columns 40 to 49 and rows 20 to 29 of
// the window stay uncovered until a test places something there.
class FaceRenderTest : public ::testing::Test {
  protected:
    FaceRenderTest() {
        // A grey face over the top-left 40 x 20 of a 50 x 30 window.
        place(El::im_background, test::solidImage(40, 20, QColor(kGray), QImage::Format_ARGB32),
              PictureKind::Png, {0, 0, 40, 20});
    }
    // Placing an element a second time replaces its picture and rectangle, which is how a test
    // swaps the fixture's face for its own.
    void place(El e, const QImage& image, PictureKind kind, Rect rect, bool visible = true) {
        lcd.setPicture(e, picture(image, kind));
        lcd.setRect(e, rect);
        lcd.setVisible(e, visible);
    }
    QRgb at(int x, int y) const { return frame().pixel(x, y); }
    // Renders the whole window anew from the model on each call, with no view involved. An image
    // taken earlier does not follow later changes, so tests call this again after touching the
    // model.
    QImage frame() const { return renderFace(lcd, {50, 30}, kMagenta); }

    LcdModel lcd;
};

// Compares colour only: the alpha byte is masked off on both sides. Tests that care about alpha
// must compare the pixel directly.
#define EXPECT_PIXEL(image, x, y, rgb) \
    EXPECT_EQ((image).pixel(x, y) & RGB_MASK, (rgb)&RGB_MASK) << test::describe((image).pixel(x, y))

TEST_F(FaceRenderTest, LitAndUnlitFiguresOverTheFace) {
    // Placed hidden, so the first frame must show bare face at the very pixel that turns black
    // once the figure is lit.
    place(El::im_item_11, keyedBitmap(4, 4, Qt::black, Qt::white), PictureKind::Bitmap,
          {5, 5, 4, 4}, false);
    QImage image = frame();
    EXPECT_PIXEL(image, 6, 5, kGray);
    EXPECT_PIXEL(image, 45, 5, kMagenta.rgb());  // nothing covers: the window colour
    EXPECT_PIXEL(image, 5, 25, kMagenta.rgb());

    lcd.setVisible(El::im_item_11, true);
    image = frame();
    EXPECT_PIXEL(image, 6, 5, qRgb(0, 0, 0));
    // The element starts at 5, 5 and is 4 high, so its bottom-left pixel lands at row 5 + 3 = 8.
    EXPECT_PIXEL(image, 5, 8, kGray);  // the bitmap's bottom-left colour is see-through
    EXPECT_PIXEL(image, 9, 5, kGray);  // beyond the element
}

TEST_F(FaceRenderTest, LaterElementsDrawOverEarlierOnes) {
    // The squares span 10 to 15, 12 to 17 and 15 to 16 both ways. So 13, 13 lies under two of them
    // and 15, 15 under all three, and opaque pictures make the topmost one the only colour seen.
    place(El::im_item_11, test::solidImage(6, 6, Qt::red), PictureKind::Jpeg, {10, 10, 6, 6});
    place(El::im_hero_14, test::solidImage(6, 6, Qt::blue), PictureKind::Jpeg, {12, 12, 6, 6});
    place(El::im_background_screen_top, test::solidImage(2, 2, Qt::green), PictureKind::Jpeg,
          {15, 15, 2, 2});
    const QImage image = frame();
    EXPECT_PIXEL(image, 11, 11, qRgb(255, 0, 0));
    EXPECT_PIXEL(image, 13, 13, qRgb(0, 0, 255));
    EXPECT_PIXEL(image, 15, 15, qRgb(0, 255, 0));
}

TEST_F(FaceRenderTest, PicturesStandAtTheirOwnSizeClippedToTheElement) {
    // A picture larger than its element: unclipped it would reach 9, 9, so the grey expected at 5,
    // 5 shows that it is cut at the element's edge.
    place(El::im_item_11, test::solidImage(10, 10, Qt::red), PictureKind::Jpeg, {0, 0, 5, 5});
    // A picture smaller than its element: it covers 20 to 23 by 0 to 3 at the top left, and is
    // neither stretched nor centred.
    place(El::im_item_12, test::solidImage(4, 4, Qt::blue), PictureKind::Jpeg, {20, 0, 10, 10});
    const QImage image = frame();
    EXPECT_PIXEL(image, 4, 4, qRgb(255, 0, 0));
    EXPECT_PIXEL(image, 5, 5, kGray);
    EXPECT_PIXEL(image, 23, 3, qRgb(0, 0, 255));
    EXPECT_PIXEL(image, 25, 5, kGray);  // the element is larger than its picture
}

TEST_F(FaceRenderTest, PlaceholderIsClippedAndItsOutlineFollowsTheTransparentFlag) {
    // btn_game_a_down is drawn whole; im_item_11 keys out the bitmap's bottom-left black.
    lcd.setPicture(El::btn_game_a_down, placeholderPicture());
    lcd.setRect(El::btn_game_a_down, {0, 0, 5, 5});
    lcd.setVisible(El::btn_game_a_down, true);
    lcd.setPicture(El::im_item_11, placeholderPicture());
    lcd.setRect(El::im_item_11, {20, 0, 10, 10});
    lcd.setVisible(El::im_item_11, true);
    const QImage image = frame();
    EXPECT_PIXEL(image, 0, 0, qRgb(0, 0, 0));
    EXPECT_PIXEL(image, 2, 2, qRgb(255, 0, 0));
    // The last pixel inside the 5 x 5 element is still red, not outline. The placeholder is
    // therefore cut off and not shrunk to fit, which would have put its black border here.
    EXPECT_PIXEL(image, 4, 4, qRgb(255, 0, 0));
    EXPECT_PIXEL(image, 5, 5, kGray);
    // With the flag set, the black outline is the key colour, so the face shows through where the
    // other element has its border.
    EXPECT_PIXEL(image, 20, 0, kGray);
    EXPECT_PIXEL(image, 22, 2, qRgb(255, 0, 0));
}

TEST_F(FaceRenderTest, BitmapColourKeyOnlyWithTheTransparentFlag) {
    const QImage bitmap = keyedBitmap(4, 4, Qt::black, Qt::white);
    place(El::im_item_11, bitmap, PictureKind::Bitmap, {0, 0, 4, 4});
    place(El::btn_game_a_down, bitmap, PictureKind::Bitmap, {10, 0, 4, 4});
    // The rest of the test relies on these starting flags of a fresh model: the same bitmap goes
    // to both elements, and only the flag differs.
    ASSERT_TRUE(lcd[El::im_item_11].transparent);
    ASSERT_FALSE(lcd[El::btn_game_a_down].transparent);
    const QImage image = frame();
    EXPECT_PIXEL(image, 0, 3, kGray);
    EXPECT_PIXEL(image, 10, 3, qRgb(255, 255, 255));
    // Changing nothing but the flag must be enough to turn the white corner see-through in the
    // next frame.
    lcd.setTransparent(El::btn_game_a_down, true);
    EXPECT_PIXEL(frame(), 10, 3, kGray);
}

TEST_F(FaceRenderTest, PngAlphaAlwaysAndJpegNever) {
    QImage png(4, 4, QImage::Format_ARGB32);
    png.fill(qRgba(255, 0, 0, 255));
    png.setPixel(1, 1, qRgba(255, 0, 0, 0));
    png.setPixel(2, 2, qRgba(255, 0, 0, 128));
    place(El::btn_game_a_down, png, PictureKind::Png, {0, 0, 4, 4});  // flag clear
    test::TempSkin skin;
    // A real file is written and loaded here, so the picture's kind comes from the loader and not
    // from the test. Key and fill are both white, which makes the whole picture one colour.
    skin.writeImage("white.jpg", keyedBitmap(8, 8, Qt::white, Qt::white), "jpeg");
    const PictureLoad jpeg = loadPicture(skin.path("white.jpg"));
    ASSERT_TRUE(jpeg.picture);
    lcd.setPicture(El::im_item_11, jpeg.picture);  // flag set, but JPEG is opaque
    lcd.setRect(El::im_item_11, {10, 0, 8, 8});
    lcd.setVisible(El::im_item_11, true);

    const QImage image = frame();
    EXPECT_PIXEL(image, 0, 0, qRgb(255, 0, 0));
    EXPECT_PIXEL(image, 1, 1, kGray);
    // Alpha 128 mixes red over grey about half and half: red (255 + 128) / 2 = 191, green 128 / 2
    // = 64. The tolerance of 2 allows for rounding and for 128 / 255 not being exactly one half.
    const QRgb blended = image.pixel(2, 2);
    EXPECT_NEAR(qRed(blended), (255 + 128) / 2, 2) << test::describe(blended);
    EXPECT_NEAR(qGreen(blended), 128 / 2, 2) << test::describe(blended);
    // This is the picture's bottom-left pixel, the one a keyed bitmap would lose. JPEG is lossy,
    // so the check asks for nearly white, not exact white.
    EXPECT_GT(qRed(image.pixel(10, 7)), 240);
    EXPECT_GT(qGreen(image.pixel(10, 7)), 240);
}

TEST_F(FaceRenderTest, BackdropCentredOrStretchedOverTheClientArea) {
    // Red on the left and green on the right, so that a pixel read back tells which part of the
    // picture landed there.
    QImage halves(20, 10, QImage::Format_RGB32);
    halves.fill(Qt::red);
    for (int y = 0; y < 10; ++y) {
        for (int x = 10; x < 20; ++x) {
            halves.setPixel(x, y, qRgb(0, 255, 0));
        }
    }
    // The grey face would otherwise cover most of the backdrop being checked.
    lcd.setVisible(El::im_background, false);
    place(El::im_backdrop, halves, PictureKind::Bitmap, {0, 0, 50, 30});
    // Centring puts the 20 x 10 picture at (50 - 20) / 2 = 15 and (30 - 10) / 2 = 10. It covers 15
    // to 34 by 10 to 19, so 34, 19 is its last pixel and 35, 20 is already window.
    lcd.setFit(El::im_backdrop, PictureFit::Center);
    QImage image = frame();
    EXPECT_PIXEL(image, 2, 2, kMagenta.rgb());
    EXPECT_PIXEL(image, 16, 12, qRgb(255, 0, 0));  // drawn from 15, 10
    EXPECT_PIXEL(image, 34, 19, qRgb(0, 255, 0));
    EXPECT_PIXEL(image, 35, 20, kMagenta.rgb());

    // Stretching scales width by 2.5 and height by 3, without keeping proportions. The seam moves
    // from column 10 to 25, and the probes at 20 and 30 stay clear of it in case the edge is
    // smoothed.
    lcd.setFit(El::im_backdrop, PictureFit::Stretch);
    image = frame();
    EXPECT_PIXEL(image, 0, 0, qRgb(255, 0, 0));
    EXPECT_PIXEL(image, 20, 29, qRgb(255, 0, 0));
    EXPECT_PIXEL(image, 30, 0, qRgb(0, 255, 0));
    EXPECT_PIXEL(image, 49, 29, qRgb(0, 255, 0));
}

TEST_F(FaceRenderTest, KeyMaskLeavesOutExactlyTheKeyColour) {
    const QRegion shown = shownRegion(frame(), kMagenta.rgb());
    EXPECT_TRUE(shown.contains(QPoint(0, 0)));
    EXPECT_TRUE(shown.contains(QPoint(39, 19)));
    EXPECT_FALSE(shown.contains(QPoint(40, 0)));
    EXPECT_FALSE(shown.contains(QPoint(0, 20)));
    // The bounding rectangle adds what the single points cannot: nothing outside the face belongs
    // to the shape.
    EXPECT_EQ(shown.boundingRect(), QRect(0, 0, 40, 20));
}

// Runs the whole path from a skin on disk through the loader and the model to the painted frame.
// It stands outside the fixture because the loader has to fill the model, not the test.
TEST(FaceRender, LoadedSkinShowsFiguresWhenLit) {
    test::TempSkin skin;
    // The face: grey with a magenta strip along its bottom, the colour the window leaves out.
    QImage face = test::solidImage(60, 40, QColor(kGray));
    for (int x = 0; x < 60; ++x) {
        for (int y = 35; y < 40; ++y) {
            face.setPixel(x, y, kMagenta.rgb());
        }
    }
    skin.writeImage("skin/face.bmp", face, "bmp");
    skin.writeImage("skin/eight.bmp", keyedBitmap(4, 6, Qt::black, Qt::white), "bmp");
    skin.writeImage("skin/item.bmp", keyedBitmap(5, 5, Qt::darkGreen, Qt::white), "bmp");
    // Image30 gives only a place and Image51 only a picture. The digit appears when the two are
    // brought together, so the eight is drawn at 10, 10, the place of the slot.
    skin.writeConfig(QStringLiteral("[Common]\nSkinDir=%1\nGameWidth=60\nGameHeight=40\n"
                                    "[Image1]\nFilename=face.bmp\nWidth=60\nHeight=40\n"
                                    "[Image30]\nLeft=10\nTop=10\nWidth=4\nHeight=6\n"
                                    "[Image51]\nFilename=eight.bmp\nWidth=4\nHeight=6\n"
                                    "[Image61]\nFilename=item.bmp\nLeft=30\nTop=10\nWidth=5\n"
                                    "Height=5\n")
                         .arg(skin.path("skin")));
    LcdModel lcd;
    const SkinOutcome out = Gfx_Load_Skin(lcd, SkinRequest{skin.configPath(), false, {800, 600}});
    ASSERT_FALSE(out.abandoned) << out.messages.join('\n').toStdString();

    Vid_Show_All(lcd, true);
    QImage image = renderFace(lcd, out.clientSize, out.windowColor);
    EXPECT_PIXEL(image, 11, 10, qRgb(0, 0, 0));  // digit slot 1 shows 8
    EXPECT_PIXEL(image, 31, 10, QColor(Qt::darkGreen).rgb());
    // The item starts at 30, 10 and is 5 high, so its bottom-left corner is at row 14.
    EXPECT_PIXEL(image, 30, 14, kGray);  // the item's see-through corner
    EXPECT_PIXEL(image, 5, 37, kMagenta.rgb());

    // Turning everything off must hide the figures but leave the face, so grey is expected where
    // they stood, not the window colour.
    Vid_Show_All(lcd, false);
    image = renderFace(lcd, out.clientSize, out.windowColor);
    EXPECT_PIXEL(image, 11, 10, kGray);
    EXPECT_PIXEL(image, 31, 10, kGray);
    const QRegion shown = shownRegion(image, out.colorKey.rgb());
    // The face is 40 rows high and its last 5 are in the key colour, which leaves 35.
    EXPECT_EQ(shown.boundingRect(), QRect(0, 0, 60, 35));
}

// Records the region of every paint the view receives.
class PaintRecorder final : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // The region is kept, not just its bounding box, so that two separate small repaints
            // can be told from one large one.
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        // False passes the event on, so the view still paints as it would without the recorder.
        return false;
    }
    std::vector<QRegion> regions;
};

TEST_F(FaceRenderTest, ViewRepaintsOnlyTheChangedRectangles) {
    place(El::im_item_11, test::solidImage(4, 4, Qt::red), PictureKind::Jpeg, {5, 5, 4, 4}, false);
    place(El::im_item_110, test::solidImage(3, 3, Qt::red), PictureKind::Jpeg, {30, 20, 3, 3},
          false);
    FaceView view(lcd);
    view.setWindowColor(kMagenta);
    view.resize(50, 30);
    PaintRecorder recorder;
    view.installEventFilter(&recorder);
    view.show();
    // The first paint may take several turns of the event loop. The limit of 20 lets a view that
    // never paints fail at the assertion below instead of hanging the test.
    for (int i = 0; i < 20 && recorder.regions.empty(); ++i) {
        QApplication::processEvents();
    }
    ASSERT_FALSE(recorder.regions.empty()) << "the view was never painted";
    EXPECT_EQ(recorder.regions.back().boundingRect(), QRect(0, 0, 50, 30));

    // Drops the paints caused by showing the view, so that what follows counts only the model's
    // changes.
    recorder.regions.clear();
    lcd.setVisible(El::im_item_11, true);
    lcd.setVisible(El::im_item_110, true);
    lcd.setVisible(El::im_item_12, true);  // no picture: nothing to repaint
    QApplication::processEvents();
    // Qt gathers update requests until the event loop runs, so the changes above arrive as a
    // single paint event.
    ASSERT_EQ(recorder.regions.size(), 1u);
    // The two rectangles must stay apart. Their common bounding box would be 28 x 18 and would
    // repaint much of the face for nothing.
    EXPECT_EQ(recorder.regions[0], QRegion(5, 5, 4, 4) + QRegion(30, 20, 3, 3));

    recorder.regions.clear();
    // The window colour can show anywhere, so changing it calls for the whole client area.
    view.setWindowColor(Qt::black);
    QApplication::processEvents();
    ASSERT_EQ(recorder.regions.size(), 1u);
    EXPECT_EQ(recorder.regions[0], QRegion(0, 0, 50, 30));

    EXPECT_EQ(view.renderFrame(), renderFace(lcd, {50, 30}, Qt::black));
}

TEST_F(FaceRenderTest, ANewViewTakesOverAModelThatOutlivedTheOldOne) {
    // Hidden first, so that showing it after the old view is gone is a real change.
    lcd.setVisible(El::im_background, false);
    {
        FaceView old(lcd);
        old.resize(50, 30);
    }
    // The old view's observer is still installed; it must notice the view is gone.
    lcd.setVisible(El::im_background, true);
    FaceView view(lcd);
    view.resize(50, 30);
    PaintRecorder recorder;
    view.installEventFilter(&recorder);
    view.show();
    for (int i = 0; i < 20 && recorder.regions.empty(); ++i) {
        QApplication::processEvents();
    }
    recorder.regions.clear();
    // The new view must get this change even though another view was attached to the same model
    // before it: one paint, of just the face's rectangle.
    lcd.setVisible(El::im_background, false);
    QApplication::processEvents();
    ASSERT_EQ(recorder.regions.size(), 1u);
    EXPECT_EQ(recorder.regions[0], QRegion(0, 0, 40, 20));
}

TEST_F(FaceRenderTest, HugeElementsPaintWithoutTrouble) {
    // This element ends exactly at 0, 0 and the next one starts far beyond the window, so neither
    // may leave a mark. Their far edges reach twice kMaxPlace, which the painter's arithmetic has
    // to hold.
    place(El::im_item_11, test::solidImage(10, 10, Qt::red), PictureKind::Jpeg,
          {-kMaxPlace, -kMaxPlace, kMaxPlace, kMaxPlace});
    place(El::im_item_12, test::solidImage(10, 10, Qt::blue), PictureKind::Jpeg,
          {kMaxPlace, kMaxPlace, kMaxPlace, kMaxPlace});
    place(El::im_backdrop, test::solidImage(10, 10, Qt::green), PictureKind::Jpeg,
          {0, 0, kMaxPlace, kMaxPlace});
    lcd.setFit(El::im_backdrop, PictureFit::Stretch);
    const QImage image = frame();
    // Outside the face the stretched backdrop shows, although only a tiny part of its huge
    // rectangle lies in the window.
    EXPECT_PIXEL(image, 45, 25, qRgb(0, 255, 0));
    EXPECT_PIXEL(image, 5, 5, kGray);
}

TEST_F(FaceRenderTest, MaskedPaintingLeavesTheKeyColourFullyTransparent) {
    // A figure of the key colour's neighbour, and one pixel of the face in the key colour itself.
    QImage face = test::solidImage(40, 20, QColor(kGray), QImage::Format_ARGB32);
    face.setPixelColor(10, 10, kMagenta);
    place(El::im_background, face, PictureKind::Png, {0, 0, 40, 20});
    // One step away from the key in red alone, so any tolerance in the comparison would wrongly
    // cut this figure out.
    place(El::im_item_11, test::solidImage(4, 4, QColor(254, 0, 255)), PictureKind::Png,
          {20, 5, 4, 4});
    WindowMask mask;
    // The mask is built from a complete frame before painting, since paintFaceMasked is handed it
    // ready made.
    mask.reset(frame(), kMagenta.rgb());
    QImage canvas(50, 30, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(qRgba(1, 2, 3, 200));  // what was there before must not show through
    {
        QPainter painter(&canvas);
        // Only rows 0 to 24 are painted. Row 22 is below the face but inside the region and must
        // be cleared, while row 27 must keep its old pixel.
        paintFaceMasked(painter, lcd, kMagenta, QRegion(0, 0, 50, 25), mask);
    }
    struct Case {
        const char* what;
        QPoint at;
        QRgb argb;
    };
    const Case cases[] = {
        {"face", {5, 5}, kGray | 0xff000000u},
        {"a key-coloured pixel of the face", {10, 10}, 0},
        {"nothing covers: the window colour", {45, 5}, 0},
        {"below the face", {5, 22}, 0},
        {"near the key but not it", {21, 6}, qRgb(254, 0, 255)},
        {"outside the painted area keeps its pixel", {5, 27}, qRgba(1, 2, 3, 200)},
    };
    for (const Case& c : cases) {
        // Compares the full pixel including alpha, because a cleared pixel must be 0 and not
        // merely look black.
        EXPECT_EQ(canvas.pixel(c.at), c.argb)
            << c.what << ": " << test::describe(canvas.pixel(c.at));
    }
    EXPECT_FALSE(mask.shown().contains(QPoint(10, 10)));
}

}  // namespace
}  // namespace mr
