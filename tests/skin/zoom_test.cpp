// The zoom's arithmetic: the setting as stored, the windowed and full-screen places of the face,
// the size shortcuts' steps, and the pointer mapped back onto the elements at every zoom.

#include "skin/zoom.h"

#include "picture_fixtures.h"
#include "skin/qt_picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <vector>

namespace mr {
namespace {

const QSize kFace(558, 370);

TEST(Zoom, TheStoredSettingIsOneToFourOrFitAndAnythingElseIsOne) {
    const struct {
        int stored;
        int setting;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {0, kFitZoom}, {5, 1}, {-1, 1}, {100, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(zoomSetting(c.stored), c.setting) << "stored " << c.stored;
    }
}

TEST(Zoom, WindowedTheClientAreaIsTheFaceAtTheZoomAndFitTakesNinetyPercent) {
    const struct {
        int setting;
        QSize available;
        int zoom;
    } cases[] = {
        {1, {1920, 1040}, 1},
        {2, {1920, 1040}, 2},
        {4, {1280, 800}, 4},  // what the user asked for, even beyond the screen
        // 90 % of 1920 x 1040 is 1728 x 936: 3 x 558 = 1674 fits, 3 x 370 = 1110 does not
        {kFitZoom, {1920, 1040}, 2},
        // 90 % of 1240 x 820 is 1116 x 738: 2 x 370 = 740 does not fit
        {kFitZoom, {1240, 820}, 1},
        {kFitZoom, {1240, 823}, 2},  // 740.7: 740 fits
        {kFitZoom, {3840, 2100}, 5},
        {kFitZoom, {400, 300}, 1},  // never below 1
    };
    for (const auto& c : cases) {
        const ZoomPlace place = windowedPlace(c.setting, kFace, c.available);
        EXPECT_EQ(place.zoom, c.zoom) << c.setting << " on " << c.available.width();
        EXPECT_EQ(place.clientSize, kFace * c.zoom);
        EXPECT_EQ(place.faceOrigin, QPoint(0, 0));
    }
}

// The window never passes the largest client area, nor the zoom the pictures leave room for.
TEST(Zoom, NoWindowPastTheLargestClientAreaOrTheAllowedZoom) {
    const struct {
        int setting;
        QSize face;
        int largest;
        int zoom;
    } cases[] = {
        {4, {8192, 8192}, kNoZoomLimit, 1},
        {4, {4096, 100}, kNoZoomLimit, 2},
        {4, {4097, 100}, kNoZoomLimit, 1},
        {4, {2048, 2048}, kNoZoomLimit, 4},
        {4, {558, 370}, 2, 2},
        {3, {558, 370}, 1, 1},
        {kFitZoom, {558, 370}, 3, 3},  // the fit on 3840 x 2100 would be 5
        {2, {558, 370}, 0, 1},         // never below 1
    };
    for (const auto& c : cases) {
        const ZoomPlace place = windowedPlace(c.setting, c.face, {3840, 2100}, c.largest);
        EXPECT_EQ(place.zoom, c.zoom) << c.setting << " of " << c.face.width();
        EXPECT_EQ(place.clientSize, c.face * c.zoom);
    }
    EXPECT_EQ(fullscreenPlace(4, kFace, {3840, 2160}, "Center", "Center", 2).zoom, 2);
    EXPECT_EQ(fullscreenPlace(kFitZoom, kFace, {3840, 2160}, "Center", "Center", 3).zoom, 3);
}

TEST(Zoom, FullScreenLayoutsOnHdAndUhdScreens) {
    const QString centre = QStringLiteral("Center");
    const struct {
        QSize screen;
        int setting;
        QString x, y;
        int zoom;
        QPoint origin;
    } cases[] = {
        // 1920 x 1080 fits 2: 3 x 370 = 1110 > 1080
        {{1920, 1080}, 1, centre, centre, 1, {681, 355}},  // (1920 - 558) / 2, (1080 - 370) / 2
        {{1920, 1080}, 2, centre, centre, 2, {402, 170}},  // (1920 - 1116) / 2, (1080 - 740) / 2
        {{1920, 1080}, 3, centre, centre, 2, {402, 170}},
        {{1920, 1080}, 4, centre, centre, 2, {402, 170}},
        {{1920, 1080}, kFitZoom, centre, centre, 2, {402, 170}},
        {{1920, 1080}, 2, "0", "junk", 2, {402, 170}},
        {{1920, 1080}, 2, "100", "-20", 2, {100, -20}},
        {{1920, 1080}, 4, "$10", "0x20", 2, {16, 32}},
        // 3840 x 2160 fits 5: 6 x 370 = 2220 > 2160
        {{3840, 2160}, 1, centre, centre, 1, {1641, 895}},
        {{3840, 2160}, 2, centre, centre, 2, {1362, 710}},  // (3840 - 1116) / 2, (2160 - 740) / 2
        {{3840, 2160}, 3, centre, centre, 3, {1083, 525}},  // (3840 - 1674) / 2, (2160 - 1110) / 2
        {{3840, 2160}, 4, centre, centre, 4, {804, 340}},   // (3840 - 2232) / 2, (2160 - 1480) / 2
        {{3840, 2160}, kFitZoom, centre, centre, 5, {525, 155}},
        {{3840, 2160}, 3, "Center", "7", 3, {1083, 7}},
        // A screen smaller than the face: zoom 1, centred beyond the edges.
        {{500, 300}, 3, centre, centre, 1, {-29, -35}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.screen.width() << "x" << c.screen.height() << " zoom " << c.setting << " "
                     << c.x.toStdString() << "," << c.y.toStdString());
        const ZoomPlace place = fullscreenPlace(c.setting, kFace, c.screen, c.x, c.y);
        EXPECT_EQ(place.zoom, c.zoom);
        EXPECT_EQ(place.faceOrigin, c.origin);
        EXPECT_EQ(place.clientSize, c.screen);
        const QRect drawn(place.faceOrigin, kFace * place.zoom);
        const bool centred = c.x == centre && c.y == centre;
        if (centred && kFace.width() <= c.screen.width() && kFace.height() <= c.screen.height()) {
            EXPECT_TRUE(QRect(QPoint(0, 0), c.screen).contains(drawn))
                << "the face leaves the screen";
        }
    }
}

TEST(Zoom, TheShortcutsStepFromTheZoomShown) {
    const struct {
        int shown;
        SizeStep step;
        int next;
    } cases[] = {
        {1, SizeStep::Grow, 2},   {3, SizeStep::Grow, 4},   {4, SizeStep::Grow, 4},
        {5, SizeStep::Grow, 5},   {1, SizeStep::Shrink, 1}, {2, SizeStep::Shrink, 1},
        {5, SizeStep::Shrink, 4}, {4, SizeStep::Normal, 1}, {1, SizeStep::Normal, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(steppedZoom(c.shown, c.step), c.next)
            << c.shown << " step " << static_cast<int>(c.step);
    }
}

// The eight hotspots of a face, with the face under them and two unzoomed elements.
class ZoomHitTest : public ::testing::Test {
  protected:
    ZoomHitTest() {
        place(El::im_background, {0, 0, 558, 370});
        for (const auto& h : kHotspots) {
            place(h.element, h.rect);
        }
    }
    void place(El e, Rect r, QPoint offset = {}) {
        lcd.setRect(e, Rect{r.left + offset.x(), r.top + offset.y(), r.width, r.height});
        lcd.setVisible(e, true);
    }
    El at(const FaceScale& scale, QPointF p) const {
        El e = El::im_backdrop;
        return elementAt(lcd, scale, p, e) ? e : El::im_backdrop;
    }

    struct Hotspot {
        El element;
        Rect rect;
    };
    static constexpr Hotspot kHotspots[] = {
        {El::btn_game_a_top, {487, 58, 52, 18}}, {El::btn_game_b_top, {487, 84, 52, 18}},
        {El::btn_time_top, {487, 110, 52, 18}},  {El::btn_set_top, {72, 334, 20, 20}},
        {El::btn_1_nw_top, {40, 138, 58, 58}},   {El::btn_2_ne_top, {460, 138, 58, 58}},
        {El::btn_3_sw_top, {40, 218, 58, 58}},   {El::btn_4_se_top, {460, 218, 58, 58}},
    };
    LcdModel lcd;
};

TEST_F(ZoomHitTest, TheCornersOfEachHotspotAtZoomOneToFour) {
    // btn_game_a_top as drawn, windowed: 487, 58, 52 x 18 times the zoom.
    const QRect gameA[] = {
        {487, 58, 52, 18}, {974, 116, 104, 36}, {1461, 174, 156, 54}, {1948, 232, 208, 72}};
    for (int zoom = 1; zoom <= 4; ++zoom) {
        const FaceScale scale(zoom, {0, 0});
        EXPECT_EQ(scale.toWindow(El::btn_game_a_top, lcd[El::btn_game_a_top].rect),
                  gameA[zoom - 1]);
        for (const auto& h : kHotspots) {
            SCOPED_TRACE(testing::Message() << elementName(h.element) << " at zoom " << zoom);
            const QRect w = scale.toWindow(h.element, h.rect);
            ASSERT_EQ(w.size(), QSize(h.rect.width, h.rect.height) * zoom);
            // The four corner pixels, and the pixel diagonally outside each.
            const QPoint corners[] = {w.topLeft(), w.topRight(), w.bottomLeft(), w.bottomRight()};
            const QPoint outward[] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(at(scale, corners[i]), h.element) << "corner " << i;
                // Anywhere within the corner pixel, as a fractional pointer gives it.
                EXPECT_EQ(at(scale, QPointF(corners[i]) + QPointF(0.99, 0.99)), h.element);
                EXPECT_EQ(at(scale, corners[i] + outward[i]), El::im_background)
                    << "outside corner " << i;
                // Straight outside each edge, too.
                EXPECT_NE(at(scale, corners[i] + QPoint(outward[i].x(), 0)), h.element);
                EXPECT_NE(at(scale, corners[i] + QPoint(0, outward[i].y())), h.element);
            }
        }
    }
}

TEST_F(ZoomHitTest, FullScreenTheZoomedFaceAndTheUnzoomedMenuSymbol) {
    // The face placed at 804, 340 on a 3840 x 2160 screen at zoom 4; the loader adds the offset
    // to every skin element, the menu symbol keeps its own corner.
    const QPoint origin(804, 340);
    for (const auto& h : kHotspots) {
        lcd.setVisible(h.element, false);
    }
    place(El::im_background, {0, 0, 558, 370}, origin);
    place(El::btn_game_a_top, {487, 58, 52, 18}, origin);
    place(El::btn_game_menu_top, {0, 0, 36, 32});
    const FaceScale scale(4, origin);
    // 804 + 4 * 487 = 2752, 340 + 4 * 58 = 572, 208 x 72
    EXPECT_EQ(scale.toWindow(El::btn_game_a_top, lcd[El::btn_game_a_top].rect),
              QRect(2752, 572, 208, 72));
    EXPECT_EQ(at(scale, QPoint(2752, 572)), El::btn_game_a_top);
    EXPECT_EQ(at(scale, QPoint(2959, 643)), El::btn_game_a_top);
    EXPECT_EQ(at(scale, QPoint(2751, 572)), El::im_background);
    EXPECT_EQ(at(scale, QPoint(2960, 643)), El::im_background);
    EXPECT_EQ(at(scale, QPoint(803, 500)), El::im_backdrop) << "left of the face: nothing";
    EXPECT_EQ(at(scale, QPoint(35, 31)), El::btn_game_menu_top);
    EXPECT_EQ(at(scale, QPoint(36, 31)), El::im_backdrop);
}

// The model names the element that changed, and the face view repaints it where it is drawn.
TEST(Zoom, ARepaintOfAnUnzoomedElementCoversItsOwnPlace) {
    LcdModel lcd;
    FaceScale scale(2, {402, 170});
    std::vector<QRect> repainted;
    lcd.setObserver([&](El e, const Rect& r) { repainted.push_back(scale.toWindow(e, r)); });
    const auto picture =
        std::make_shared<const QtPicture>(QImage(4, 4, QImage::Format_RGB32), PictureKind::Bitmap);
    const auto show = [&](El e, Rect r) {
        repainted.clear();
        lcd.setRect(e, r);
        lcd.setPicture(e, picture);
        lcd.setVisible(e, true);
        return repainted;
    };
    // A face element: origin + 2 * (place - origin).
    EXPECT_EQ(show(El::im_item_11, {500, 200, 10, 10}), std::vector{QRect(598, 230, 20, 20)});
    // The menu panel's own rectangle is repainted where it is drawn, at its own size.
    EXPECT_EQ(show(El::btn_game_menu_background, {0, 0, 256, 448}),
              std::vector{QRect(0, 0, 256, 448)});
    scale = FaceScale();
    lcd.setVisible(El::btn_game_menu_background, false);
    EXPECT_EQ(show(El::btn_game_menu_background, {0, 0, 256, 448}),
              std::vector{QRect(0, 0, 256, 448)});
}

TEST(Zoom, TheWindowKeepsItsCentre) {
    EXPECT_EQ(keptCentre(QRect(361, 215, 558, 370), QSize(1116, 740)), QPoint(82, 30));
    EXPECT_EQ(keptCentre(QRect(82, 30, 1116, 740), QSize(558, 370)), QPoint(361, 215));
}

}  // namespace
}  // namespace mr
