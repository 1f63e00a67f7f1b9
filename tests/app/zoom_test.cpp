// The zoom through the real main window: the stored setting, the size shortcuts (which never
// reach the device and give way to keys bound to a button; Ctrl itself reaches it), the "Size"
// submenu, a click on a drawn button of the zoomed face, and the window keeping its centre.

#include "app/main_window.h"
#include "display/face_view.h"
#include "display/game_menu_overlay.h"
#include "main_window_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>

namespace mr {
namespace {

// Where the fixture's Game A button is, in the skin's pixels.
constexpr Rect kGameA{480, 60, 50, 20};

// Gives each test a windowed 558 x 370 skin with one button area. A test that needs another
// setting or skin writes it over this one before it calls create(), because the window takes them
// up while it is built.
class Zoom : public ::testing::Test, protected test::MainWindowFolders {
  protected:
    void SetUp() override {
        QImage face(558, 370, QImage::Format_ARGB32);
        face.fill(QColor(90, 110, 80));
        savePicture(QStringLiteral("skin/face.png"), face);
        // Image4 has a place but no picture of its own: it only gives the Game A button its
        // rectangle, which the click and full-screen tests count from.
        writeConfig(QStringLiteral("[Common]\nSkinDir=%1/skin\n"
                                   "[Image1]\nFilename=face.png\nWidth=558\nHeight=370\n"
                                   "[Image4]\nLeft=%2\nTop=%3\nWidth=%4\nHeight=%5\n")
                        .arg(program.path())
                        .arg(kGameA.left)
                        .arg(kGameA.top)
                        .arg(kGameA.width)
                        .arg(kGameA.height));
        storeSetting("FullscreenMode", "0");
    }

    // Starting the device is what puts the window at its centred place on the screen, so the tests
    // of position and centre rely on it.
    std::unique_ptr<TForm1> create() {
        auto form = std::make_unique<TForm1>(services());
        form->startDevice();
        return form;
    }

    static void key(TForm1& form, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                    const QString& text = {}) {
        // sendEvent delivers straight to the form before it returns and needs no keyboard focus,
        // so a check may follow at once.
        QKeyEvent event(type, key, mods, text);
        QCoreApplication::sendEvent(&form, &event);
    }
    // Press and release carry the same modifiers. A test that needs to look while the key is down
    // calls key() for each half instead.
    static void tap(TForm1& form, int k, Qt::KeyboardModifiers mods, const QString& text = {}) {
        key(form, QEvent::KeyPress, k, mods, text);
        key(form, QEvent::KeyRelease, k, mods, text);
    }
    // Whole-number halves: an odd width or height loses half a pixel, which is why the centre is
    // compared with a tolerance.
    static QPoint centre(const TForm1& form) {
        return form.pos() + QPoint(form.width() / 2, form.height() / 2);
    }
};

TEST_F(Zoom, TheStoredSettingSizesTheWindow) {
    // Values outside the known sizes, such as 5 or text that is no number, show the face at 1x.
    const struct {
        const char* stored;  // nullptr: none stored
        QSize size;
    } cases[] = {{nullptr, {558, 370}}, {"1", {558, 370}}, {"2", {1116, 740}},  {"3", {1674, 1110}},
                 {"4", {2232, 1480}},   {"5", {558, 370}}, {"junk", {558, 370}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // Nothing here removes a stored value, so the case with none stored has to be the first in
        // the table.
        if (c.stored) {
            storeSetting("Zoom", c.stored);
        }
        auto form = create();
        EXPECT_EQ(form->size(), c.size);
        EXPECT_EQ(form->faceView().size(), c.size);
        // The face is 558 wide at 1x, so the expected zoom comes from the width: 1674 / 558 = 3.
        EXPECT_EQ(form->faceView().scale().zoom(), c.size.width() / 558);
        // Centred on the screen by its zoomed size.
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        // A window larger than the screen is centred as well and gets a negative place: on a
        // screen 800 wide, 4x gives (800 - 2232) / 2 = -716.
        EXPECT_EQ(form->pos(), QPoint((screen.width() - c.size.width()) / 2,
                                      (screen.height() - c.size.height()) / 2));
    }
}

TEST_F(Zoom, TheSizeShortcutsStepStoreAndKeepTheCentre) {
    auto form = create();
    // Taken once, before the first step, so that small shifts adding up over the steps would show.
    const QPoint middle = centre(*form);
    // The rows build on each other: each zoom is what is left after all the keys above it, so a
    // row can't be moved or dropped without working out the later ones again.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
        int zoom;
    } steps[] = {
        {Qt::Key_Plus, Qt::ControlModifier, "+", 2},
        {Qt::Key_Equal, Qt::ControlModifier, "=", 3},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+", 4},
        {Qt::Key_Plus, Qt::ControlModifier, "+", 4},  // no further than 4
        {Qt::Key_Plus, Qt::ControlModifier | Qt::AltModifier, "+", 4},
        {Qt::Key_Minus, Qt::ControlModifier, "-", 3},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::AltModifier, "-", 3},  // Alt: no shortcut
        {Qt::Key_Minus, Qt::NoModifier, "-", 3},                         // no Ctrl: none
        {Qt::Key_0, Qt::ControlModifier, "0", 1},
        {Qt::Key_Minus, Qt::ControlModifier, "-", 1},  // no smaller than 1
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "+", 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << s.text << " to zoom " << s.zoom);
        tap(*form, s.key, s.mods, QString::fromLatin1(s.text));
        EXPECT_EQ(form->size(), QSize(558, 370) * s.zoom);
        EXPECT_EQ(form->zoom().shownZoom(), s.zoom);
        // Also checked after keys that change nothing: the first row has stored a value by then,
        // and it must stay equal to the zoom shown.
        EXPECT_EQ(storedSetting("Zoom"), QString::number(s.zoom));
        // The length is |dx| + |dy|, so one pixel off in a single direction passes and one in both
        // does not.
        EXPECT_LE((centre(*form) - middle).manhattanLength(), 1) << "the centre moved";
    }
}

TEST_F(Zoom, TheShortcutsGiveWayToBoundKeysAndCtrlReachesTheDevice) {
    storeSetting("Key1", "38");  // Game A on Ctrl
    storeSetting("Key2", "1");   // Game B on 0
    // The value a first start writes for Time, here stored explicitly beside the two changed
    // bindings.
    storeSetting("Key3", "4");
    auto form = create();
    // Puts the device in the clock mode without a key press. Gam_Set_Mode() takes no argument, so
    // DeviceMode must be set before it.
    form->device().DeviceMode = 1;
    form->device().Gam_Set_Mode();
    // Ctrl stays down until the end of the test, so Game A has to remain pressed through all the
    // shortcuts in between.
    key(*form, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(form->lcd().visible(El::btn_game_a_down)) << "Ctrl pressed Game A";
    tap(*form, Qt::Key_Plus, Qt::ControlModifier, "+");
    EXPECT_EQ(form->zoom().shownZoom(), 2);
    // Ctrl+0 with 0 bound: Game B, pressed and released, and the size stays.
    key(*form, QEvent::KeyPress, Qt::Key_0, Qt::ControlModifier, "0");
    // The shortcut would have gone back to 1x. The step to 2x before it is what makes the two
    // outcomes differ.
    EXPECT_EQ(form->zoom().shownZoom(), 2);
    EXPECT_TRUE(form->lcd().visible(El::btn_game_b_down));
    // The picture and the device's own held flag are separate states; both must follow the press
    // and the release.
    EXPECT_TRUE(form->device().HeldGameB);
    key(*form, QEvent::KeyRelease, Qt::Key_0, Qt::ControlModifier, "0");
    EXPECT_FALSE(form->lcd().visible(El::btn_game_b_down));
    EXPECT_FALSE(form->device().HeldGameB);
    // Ctrl+Minus, bound to nothing, is the shortcut and never reaches the device.
    tap(*form, Qt::Key_Minus, Qt::ControlModifier, "-");
    EXPECT_EQ(form->zoom().shownZoom(), 1);
    EXPECT_TRUE(form->lcd().visible(El::btn_game_a_down)) << "Game A was released";
    // Sent without the Ctrl modifier, so the release has to be recognised by the key itself.
    key(*form, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_FALSE(form->lcd().visible(El::btn_game_a_down)) << "Ctrl released Game A";
}

TEST_F(Zoom, AClickOnTheDrawnButtonOfTheZoomedFace) {
    storeSetting("Zoom", "3");
    auto form = create();
    form->device().DeviceMode = 1;
    form->device().Gam_Set_Mode();
    // In a mouse event the first button is the one that changed and the second value the buttons
    // down afterwards: left after a press, none after a release.
    auto click = [&](QPointF at, QEvent::Type type) {
        QMouseEvent event(type, at, form->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &event);
    };
    // Just outside the drawn button (3 x 480 - 1): nothing.
    click(QPointF(3 * kGameA.left - 0.5, 3 * kGameA.top + 5), QEvent::MouseButtonPress);
    // The click was at x = 1440 - 0.5 = 1439.5, and 1439.5 / 3 is about 479.8, still skin column
    // 479. Rounding instead of cutting off would wrongly hit the button at 480.
    EXPECT_FALSE(form->lcd().visible(El::btn_game_a_down));
    click(QPointF(3 * kGameA.left - 0.5, 3 * kGameA.top + 5), QEvent::MouseButtonRelease);
    // Its bottom-right pixel: Game A, held until the release.
    const QPointF inside(3 * (kGameA.left + kGameA.width) - 1,
                         3 * (kGameA.top + kGameA.height) - 1);
    // The point is (3 x 530 - 1, 3 x 80 - 1) = (1589, 239), which leads back to skin pixel (529,
    // 79), the last one inside the button.
    click(inside, QEvent::MouseButtonPress);
    EXPECT_TRUE(form->lcd().visible(El::btn_game_a_down));
    // The same mode a bound Game A key leads to from the clock.
    EXPECT_EQ(form->device().DeviceMode, 6);
    click(inside, QEvent::MouseButtonRelease);
    EXPECT_FALSE(form->lcd().visible(El::btn_game_a_down));
}

TEST_F(Zoom, TheSizeSubmenuFollowsTheFullScreenItem) {
    auto form = create();
    const QList<QAction*> actions = form->contextMenu().pm_0_menu().actions();
    const qsizetype full = actions.indexOf(form->contextMenu().pm_10_fullscreen());
    ASSERT_GE(full, 0);
    // Two entries after the full-screen item are read below by index, so both must exist.
    ASSERT_LT(full + 2, actions.size());
    QAction* size = actions[full + 1];
    ASSERT_NE(size->menu(), nullptr);
    EXPECT_EQ(size->text(), QStringLiteral("Size"));
    EXPECT_EQ(actions[full + 2], form->contextMenu().pm_11_splashscreen());
    EXPECT_EQ(form->contextMenu().items().size(), 13u) << "the thirteen items stay as they are";

    const auto& items = form->zoom().sizeMenu().items();
    const QString captions[] = {QStringLiteral("Normal size (1\u00d7)"), QStringLiteral("2\u00d7"),
                                QStringLiteral("3\u00d7"), QStringLiteral("4\u00d7"),
                                QStringLiteral("Fit to screen")};
    // Entries 0 to 3 stand for zoom 1 to 4 and entry 4 for the fit. Just one is checked at a time.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i]->text(), captions[i]);
        EXPECT_EQ(items[i]->isChecked(), i == 0);
    }
    // The shortcuts shown lead from the zoom shown: Ctrl+0 to 1x, Ctrl++ one step up.
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    EXPECT_EQ(items[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // 3x is two steps away from 1x, so no single shortcut leads there.
    EXPECT_TRUE(items[2]->shortcut().isEmpty());

    items[2]->trigger();
    EXPECT_EQ(form->size(), QSize(1674, 1110));
    EXPECT_EQ(storedSetting("Zoom"), QStringLiteral("3"));
    EXPECT_TRUE(items[2]->isChecked());
    EXPECT_FALSE(items[0]->isChecked());
    // From 3x, one step up is 4x and one step down is 2x, so the step shortcuts have moved to
    // those entries.
    EXPECT_EQ(items[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_EQ(items[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));

    items[4]->trigger();
    // The fit is stored as 0, apart from the fixed sizes 1 to 4, so the choice itself is kept and
    // not the zoom it gave.
    EXPECT_EQ(storedSetting("Zoom"), QStringLiteral("0"));
    EXPECT_TRUE(items[4]->isChecked());
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    // The face may take nine tenths of the available area, in whole steps and at least 1x. With
    // 1920 x 1040: 1728 / 558 = 3 and 936 / 370 = 2, so 2x.
    const int fit =
        std::max(1, std::min(available.width() * 9 / 10 / 558, available.height() * 9 / 10 / 370));
    EXPECT_EQ(form->zoom().shownZoom(), fit);
}

// A face so wide that no window could show it at 3x: the larger sizes are not offered, the
// stored setting is shown at the largest that is, and is kept for another skin.
TEST_F(Zoom, OnlyTheSizesThatFitAreOffered) {
    QImage face(4000, 100, QImage::Format_ARGB32);
    face.fill(QColor(90, 110, 80));
    savePicture(QStringLiteral("skin/wide.png"), face);
    // Replaces the configuration from SetUp. It has to be written before create().
    writeConfig(QStringLiteral("[Common]\nSkinDir=%1/skin\nGameWidth=4000\nGameHeight=100\n"
                               "[Image1]\nFilename=wide.png\nWidth=4000\nHeight=100\n")
                    .arg(program.path()));
    storeSetting("Zoom", "4");
    auto form = create();
    // 4 is stored but 2x is the largest offered: 2 x 4000 = 8000 wide, where 3x would need 12000.
    EXPECT_EQ(form->size(), QSize(8000, 200));
    EXPECT_EQ(form->zoom().shownZoom(), 2);
    const auto& items = form->zoom().sizeMenu().items();
    const bool offered[] = {true, true, false, false, true};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i]->isVisible(), offered[i]) << items[i]->text().toStdString();
    }
    EXPECT_TRUE(items[1]->isChecked()) << "the size shown, for the setting past the largest";
    EXPECT_TRUE(items[2]->shortcut().isEmpty());
    tap(*form, Qt::Key_Plus, Qt::ControlModifier, "+");
    EXPECT_EQ(form->zoom().shownZoom(), 2) << "no step past the largest";
    tap(*form, Qt::Key_Minus, Qt::ControlModifier, "-");
    // The step down counts from the 2x shown, not from the stored 4, so it lands on 1x, and that
    // is what the store then holds.
    EXPECT_EQ(form->size(), QSize(4000, 100));
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(storedSetting("Zoom"), QStringLiteral("1"));
}

TEST_F(Zoom, FullScreenTheFaceTakesTheLargestZoomThatFits) {
    storeSetting("FullscreenMode", "1");
    storeSetting("Zoom", "4");
    auto form = create();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(form->size(), screen);
    // The stored 4 is the upper limit and 1 the lower. On 1920 x 1080: 1920 / 558 = 3 and 1080 /
    // 370 = 2, so 2x.
    const int fits = std::max(1, std::min({screen.width() / 558, screen.height() / 370, 4}));
    EXPECT_EQ(form->zoom().shownZoom(), fits);
    const QPoint origin((screen.width() - 558 * fits) / 2, (screen.height() - 370 * fits) / 2);
    EXPECT_EQ(form->faceView().scale().faceOrigin(), origin);
    // The rectangle's corner is the face's origin in the window, but its size stays in skin pixels
    // at any zoom; the enlarging is left to the face view's scale.
    EXPECT_EQ(form->lcd()[El::im_background].rect, (Rect{origin.x(), origin.y(), 558, 370}));
    // The menu symbol stays in its corner at its own size.
    EXPECT_EQ(form->lcd()[El::btn_game_menu_top].rect, (Rect{0, 0, 36, 32}));
    // Ctrl+0 places the face anew, centred at 1x; the in-game menu keeps its thirteen rows.
    tap(*form, Qt::Key_0, Qt::ControlModifier, "0");
    const QPoint one((screen.width() - 558) / 2, (screen.height() - 370) / 2);
    EXPECT_EQ(form->lcd()[El::im_background].rect, (Rect{one.x(), one.y(), 558, 370}));
    // Elements of the face move along with its origin: on a screen 1920 wide it is 681, so the
    // button is at 681 + 480 = 1161.
    EXPECT_EQ(form->lcd()[El::btn_game_a_top].rect.left, one.x() + kGameA.left);
    EXPECT_EQ(form->size(), screen);
    form->btn_game_menu_topClick();
    int rows = 0;
    // Rows count from 1, and a row without an entry is null. The Size submenu must not add one.
    for (int i = 1; i <= kGameMenuRows; ++i) {
        rows += form->gameMenu().row(i) != nullptr;
    }
    EXPECT_EQ(rows, 13);
}

}  // namespace
}  // namespace mr
