// The face drawn at a scale, on the offscreen platform: the variant's own pixels where a variant
// suits the scale, nearest-neighbour blocks at whole scales without one, smooth at fractional
// ones, and a see-through shape as fine as the device pixels, with no pixel of the key colour
// left along its edge. Run also with QT_SCALE_FACTOR 1.5 and 2 (Display.AtScale*).

#include "display/face_view.h"
#include "picture_fixtures.h"
#include "skin/face_painter.h"
#include "skin/picture_loader.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>

namespace mr {
namespace {

constexpr QRgb kKey = 0xffff00ff;

// Every pixel a colour of its own, so that a pixel read back tells where it came from.
QImage pattern(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y,
                           qRgb((x * 37 + seed) % 200 + 20, (y * 53 + seed) % 200 + 20,
                                (x * 11 + y * 7 + seed) % 200 + 20));
        }
    }
    return image;
}

// A skin of one face picture, 8 x 6, with or without variants beside it.
class ScaledFace : public ::testing::Test {
  protected:
    void load(std::initializer_list<int> variants) {
        skin.writeImage("face.png", pattern(8, 6, 0), "png");
        for (const int k : variants) {
            skin.writeImage(QStringLiteral("face@%1x.png").arg(k), pattern(8 * k, 6 * k, 17 * k),
                            "png");
        }
        const PictureLoad face = loadPicture(skin.path("face.png"));
        ASSERT_TRUE(face.picture) << face.error.toStdString();
        lcd.setPicture(El::im_background, face.picture);
        lcd.setRect(El::im_background, {0, 0, 8, 6});
        lcd.setVisible(El::im_background, true);
    }
    QImage frame(int zoom, double dpr, bool keyed = false) const {
        return renderFace(lcd, FaceScale(zoom, {0, 0}, dpr), QSize(8, 6) * zoom, QColor(kKey),
                          keyed);
    }
    static QImage source(int scale) {
        return scale == 1 ? pattern(8, 6, 0) : pattern(8 * scale, 6 * scale, 17 * scale);
    }
    // Every pixel of image is the pixel of picture at (x / block, y / block).
    static int blocksDiffering(const QImage& image, const QImage& picture, int block) {
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                wrong += (image.pixel(x, y) & RGB_MASK) !=
                         (picture.pixel(x / block, y / block) & RGB_MASK);
            }
        }
        return wrong;
    }

    test::TempSkin skin;
    LcdModel lcd;
};

TEST_F(ScaledFace, AVariantIsDrawnWithItsOwnPixels) {
    load({2, 3});
    const struct {
        int zoom;
        double dpr;
        int variant;  // the variant whose pixels the frame is, one to one
    } cases[] = {{1, 1.0, 1}, {2, 1.0, 2}, {3, 1.0, 3}, {1, 2.0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " dpr " << c.dpr);
        const QImage image = frame(c.zoom, c.dpr);
        ASSERT_EQ(image.size(), QSize(8, 6) * c.variant);
        EXPECT_EQ(blocksDiffering(image, source(c.variant), 1), 0);
    }
}

TEST_F(ScaledFace, WithoutVariantsWholeScalesGiveNearestNeighbourBlocks) {
    load({});
    const struct {
        int zoom;
        double dpr;
        int block;
    } cases[] = {{2, 1.0, 2}, {3, 1.0, 3}, {4, 1.0, 4}, {1, 2.0, 2}, {2, 2.0, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " dpr " << c.dpr);
        const QImage image = frame(c.zoom, c.dpr);
        ASSERT_EQ(image.size(), QSize(8, 6) * c.block);
        EXPECT_EQ(blocksDiffering(image, source(1), c.block), 0);
    }
}

TEST_F(ScaledFace, AVariantBelowTheScaleIsScaledInWholeBlocks) {
    load({2});
    // Zoom 2 at device pixel ratio 2: scale 4, the largest variant is 2x, drawn at 2.
    EXPECT_EQ(blocksDiffering(frame(2, 2.0), source(2), 2), 0);
}

TEST_F(ScaledFace, FractionalScalesAreSmooth) {
    for (const bool variants : {false, true}) {
        SCOPED_TRACE(variants ? "with variants" : "without variants");
        LcdModel fresh;
        lcd = fresh;
        load(variants ? std::initializer_list<int>{2} : std::initializer_list<int>{});
        const QImage image = frame(1, 1.5);
        ASSERT_EQ(image.size(), QSize(12, 9));
        // Smoothing makes colours that are in neither picture.
        const QImage one = source(1);
        const QImage two = variants ? source(2) : source(1);
        int blended = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                bool found = false;
                for (const QImage* p : {&one, &two}) {
                    for (int py = 0; py < p->height() && !found; ++py) {
                        for (int px = 0; px < p->width() && !found; ++px) {
                            found = (p->pixel(px, py) & RGB_MASK) == (image.pixel(x, y) & RGB_MASK);
                        }
                    }
                }
                blended += !found;
            }
        }
        EXPECT_GT(blended, image.width() * image.height() / 4);
    }
}

// A face whose left edge is see-through: at 1x its first column, at 2x only the first device
// column, so the 2x edge falls inside a logical pixel.
class KeyedEdge : public ::testing::Test {
  protected:
    KeyedEdge() {
        QImage one(4, 4, QImage::Format_ARGB32);
        one.fill(qRgba(0, 128, 0, 255));
        QImage two(8, 8, QImage::Format_ARGB32);
        two.fill(qRgba(0, 128, 0, 255));
        for (int y = 0; y < 4; ++y) {
            one.setPixel(0, y, 0);
        }
        for (int y = 0; y < 8; ++y) {
            two.setPixel(0, y, 0);
        }
        skin.writeImage("edge.png", one, "png");
        skin.writeImage("edge@2x.png", two, "png");
        const PictureLoad load = loadPicture(skin.path("edge.png"));
        EXPECT_TRUE(load.picture);
        lcd.setPicture(El::im_background, load.picture);
        lcd.setRect(El::im_background, {0, 0, 4, 4});
        lcd.setVisible(El::im_background, true);
    }
    test::TempSkin skin;
    LcdModel lcd;
};

// The shape shows exactly the pixels that are not see-through (transparent, or in the key
// colour), and no pixel it shows is a blend with the key.
void expectCleanEdge(const QImage& frame, const QRegion& shown) {
    int keyShown = 0, hidden = 0, fringe = 0, half = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            const bool seeThrough = qAlpha(p) == 0 || (p & RGB_MASK) == (kKey & RGB_MASK);
            const bool in = shown.contains(QPoint(x, y));
            keyShown += in && seeThrough;
            hidden += !in && !seeThrough;
            half += qAlpha(p) != 0 && qAlpha(p) != 255;
            // The face is pure green: any red or blue in it comes from the key.
            fringe += in && (qRed(p) != 0 || qBlue(p) != 0);
        }
    }
    EXPECT_EQ(keyShown, 0) << "see-through pixels inside the shape";
    EXPECT_EQ(hidden, 0) << "face pixels cut away";
    EXPECT_EQ(half, 0) << "half-transparent pixels";
    EXPECT_EQ(fringe, 0) << "pixels half in the key colour along the edge";
}

TEST_F(KeyedEdge, TheShapeIsAsFineAsTheVariantAtDevicePixelRatioTwo) {
    const QImage image = renderFace(lcd, FaceScale(1, {0, 0}, 2.0), {4, 4}, QColor(kKey), true);
    ASSERT_EQ(image.size(), QSize(8, 8));
    const QRegion shown = shownRegion(image, kKey);
    EXPECT_EQ(shown, QRegion(1, 0, 7, 8)) << "only the first device column is see-through";
    expectCleanEdge(image, shown);
}

TEST_F(KeyedEdge, NoKeyColourAlongTheEdgeAtEveryScale) {
    const struct {
        int zoom;
        double dpr;
    } cases[] = {{1, 1.0}, {2, 1.0}, {3, 1.0}, {1, 1.5}, {2, 1.5}, {1, 2.0}, {3, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " dpr " << c.dpr);
        const QImage image = renderFace(lcd, FaceScale(c.zoom, {0, 0}, c.dpr), QSize(4, 4) * c.zoom,
                                        QColor(kKey), true);
        const QRegion shown = shownRegion(image, kKey);
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_NE(shown, QRegion(image.rect())) << "the edge is see-through";
        expectCleanEdge(image, shown);
    }
}

TEST_F(KeyedEdge, UnkeyedFullScreenSmoothsOverTheWindowColour) {
    // Without a colour key the half-covered pixels blend, as smoothing should.
    const QImage image = renderFace(lcd, FaceScale(1, {0, 0}, 1.5), {4, 4}, Qt::red, false);
    int blended = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            blended += qRed(p) > 0 && qGreen(p) > 0;
        }
    }
    EXPECT_GT(blended, 0);
}

// The widget itself at the screen's device pixel ratio (1 here, 1.5 and 2 in the runs with
// QT_SCALE_FACTOR): what it paints, through the masked repaint, is the frame renderFace gives,
// and its shape is in device pixels.
TEST(AtScale, TheViewPaintsTheFrameAndItsShapeAtDevicePixels) {
    test::TempSkin skin;
    QImage face(40, 30, QImage::Format_ARGB32);
    face.fill(qRgba(0, 128, 0, 255));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 5 + y / 3; ++x) {
            face.setPixel(x, y, 0);
        }
    }
    skin.writeImage("face.png", face, "png");
    QImage twice = face.scaled(80, 60);
    twice.setPixel(2 * (5 + 29 / 3), 59, 0);
    skin.writeImage("face@2x.png", twice, "png");
    LcdModel lcd;
    const PictureLoad load = loadPicture(skin.path("face.png"));
    ASSERT_TRUE(load.picture);
    lcd.setPicture(El::im_background, load.picture);
    lcd.setRect(El::im_background, {0, 0, 40, 30});
    lcd.setVisible(El::im_background, true);
    lcd.setPicture(El::im_item_11, load.picture);
    lcd.setRect(El::im_item_11, {20, 10, 6, 6});

    for (const int zoom : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        FaceView view(lcd);
        view.setWindowColor(QColor(kKey));
        view.resize(QSize(40, 30) * zoom);
        view.setScale(FaceScale(zoom, {0, 0}));
        view.setColorKey(true, QColor(kKey));
        view.show();
        QApplication::processEvents();
        lcd.setVisible(El::im_item_11, true);  // a repaint of one part
        QApplication::processEvents();
        const double dpr = view.devicePixelRatioF();
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
            EXPECT_DOUBLE_EQ(dpr, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
        }
        EXPECT_EQ(view.scale().devicePixelRatio(), dpr);
        const QImage expected = renderFace(lcd, view.scale(), view.size(), QColor(kKey), true);
        // The view paints the see-through pixels fully transparent, as the frame has them.
        const QImage painted = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage want = expected.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(painted.size(), want.size());
        int differing = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                const QRgb w = want.pixel(x, y);
                const QRgb got = painted.pixel(x, y);
                // A pixmap without alpha shows a transparent pixel as black.
                differing += qAlpha(w) == 0 ? qAlpha(got) != 0 && got != 0xff000000u : got != w;
            }
        }
        EXPECT_EQ(differing, 0) << "pixels the view paints otherwise than the frame";
        EXPECT_EQ(view.shownRegion(), shownRegion(expected, kKey));
        expectCleanEdge(expected, view.shownRegion());
        lcd.setVisible(El::im_item_11, false);
    }
}

}  // namespace
}  // namespace mr
