// The see-through shape of the windowed main window follows the frame as drawn: a figure lit over
// key-coloured pixels shows, and the desktop shows again where it goes dark.

#include "app/main_window.h"
#include "display/face_view.h"
#include "main_window_fixture.h"
#include "picture_fixtures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

namespace mr {
namespace {

// Opaque magenta. Format_RGB32 keeps its alpha byte at 0xff, so a pixel set to this value reads
// back unchanged.
constexpr QRgb kKey = 0xffff00ff;
// The face's hole in the key colour, and the figure placed into it.
const QRect kHole(200, 100, 30, 20);
// Lies wholly inside the hole with bare key colour on every side: x 205 to 214 within 200 to 229,
// y 105 to 114 within 100 to 119.
const QRect kFigure(205, 105, 10, 10);

class WindowMaskFixture : public ::testing::Test, protected test::MainWindowFolders {
  protected:
    void SetUp() override {
        QImage face(558, 370, QImage::Format_RGB32);
        face.fill(qRgb(90, 110, 80));
        // QRect::right() and bottom() are the last column and row inside the rectangle, hence <=:
        // 30 x 20 = 600 pixels take the key colour.
        for (int y = kHole.top(); y <= kHole.bottom(); ++y) {
            for (int x = kHole.left(); x <= kHole.right(); ++x) {
                face.setPixel(x, y, kKey);
            }
        }
        // The bitmap's see-through colour is its bottom-left pixel's: the key colour here too.
        for (int x = 0; x < face.width(); ++x) {
            face.setPixel(x, face.height() - 1, kKey);
        }
        savePicture(QStringLiteral("skin/face.bmp"), face);
        QImage figure(10, 10, QImage::Format_RGB32);
        // Differs from the key colour, so all 100 pixels of the figure count as shown once it is
        // lit.
        figure.fill(qRgb(20, 20, 20));
        savePicture(QStringLiteral("skin/figure.png"), figure);
        writeConfig(QStringLiteral("[Common]\nSkinDir=%1/skin\n"
                                   "[Image1]\nFilename=face.bmp\nWidth=558\nHeight=370\n"
                                   "[Image61]\nFilename=figure.png\nLeft=%2\nTop=%3\n"
                                   "Width=%4\nHeight=%5\n")
                        .arg(program.path())
                        .arg(kFigure.left())
                        .arg(kFigure.top())
                        .arg(kFigure.width())
                        .arg(kFigure.height()));
        // Full screen turns the colour key off, so this must be in the store before create()
        // builds the window.
        storeSetting("FullscreenMode", "0");
    }

    std::unique_ptr<TForm1> create() { return std::make_unique<TForm1>(services()); }
};

QRegion shape(TForm1& form) { return form.faceView().shownRegion(); }

TEST_F(WindowMaskFixture, TheShapeFollowsAFigureLitAndDarkenedOverTheKeyColour) {
    auto form = create();
    // Shown without startDevice(), which would light the segments and with them the figure over
    // the hole.
    form->show();
    QApplication::processEvents();
    const QRegion atLoad = shape(*form);
    EXPECT_FALSE(atLoad.intersects(kHole)) << "the hole is see-through at load";
    EXPECT_TRUE(atLoad.contains(QPoint(0, 0)));
    EXPECT_TRUE(atLoad.contains(QPoint(kHole.left() - 1, kHole.top())));

    form->lcd().setVisible(El::im_item_11, true);
    // The shape follows the drawn frame, so the pending paint has to run before it is read.
    QApplication::processEvents();
    const QRegion lit = shape(*form);
    EXPECT_EQ(lit & QRegion(kHole), QRegion(kFigure)) << "the lit figure shows, the rest is hole";
    // Taking the figure away must give back the shape at load exactly, so a stray change outside
    // the hole fails here too.
    EXPECT_EQ(lit.subtracted(kFigure), atLoad) << "nothing else of the shape changed";

    form->lcd().setVisible(El::im_item_11, false);
    QApplication::processEvents();
    EXPECT_EQ(shape(*form), atLoad) << "the figure gone dark leaves the desktop showing";
}

TEST_F(WindowMaskFixture, FullScreenHasNoShapeAndWindowedGetsItBack) {
    auto form = create();
    form->show();
    QApplication::processEvents();
    form->pm_10_fullscreenClick();
    QApplication::processEvents();
    EXPECT_FALSE(form->faceView().colorKeyOn());
    // With the key off the region is the whole window rectangle, the hole included.
    EXPECT_EQ(shape(*form), QRegion(form->rect()));
    form->pm_10_fullscreenClick();
    QApplication::processEvents();
    EXPECT_TRUE(form->faceView().colorKeyOn());
    EXPECT_FALSE(shape(*form).intersects(kHole));
}

}  // namespace
}  // namespace mr
