// The main window's menus: the right-click menu's items, shortcuts and commands, and the in-game
// menu overlay of full screen, its rows and what they run, on Qt's offscreen platform.

#include "app/main_window.h"
#include "core/virtual_clock.h"
#include "display/game_menu_overlay.h"
#include "fakes.h"
#include "main_window_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>

namespace mr {
namespace {

using MainWindow = test::MainWindowTest;
using test::sendKey;
using test::tap;

// An item's index is one below the number in its name up to pm_11_splashscreen. No name has the
// number 12, so pm_13_n3 is items[11] and pm_14_exit is items[12]. Other tests here pick items by
// these indexes.
TEST_F(MainWindow, MenuHoldsThirteenItemsWithShortcutsAndTheBoldDefault) {
    auto form = create();
    struct Row {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    const Row rows[13] = {
        {"pm_1_about", "About...", "F1"},
        {"pm_2_readme", "View 'Readme.txt'", "F2"},
        {"pm_3_whatsnew", "View 'Whatsnew.txt'", "F3"},
        {"pm_4_manual", "View manual", "F4"},
        {"pm_5_n1", "", ""},
        {"pm_6_config", "Edit configuration file", ""},
        {"pm_7_keys", "Key settings", ""},
        {"pm_8_hiscore", "Reset Hiscores", ""},
        {"pm_9_n2", "", ""},
        {"pm_10_fullscreen", "Display in fullscreen mode", "F12"},
        {"pm_11_splashscreen", "Display splash screen at startup", ""},
        {"pm_13_n3", "", ""},
        {"pm_14_exit", "Exit", "Esc"},
    };
    const auto& items = form->contextMenu().items();
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(items[i]->objectName(), QString::fromLatin1(rows[i].name));
        EXPECT_EQ(items[i]->isSeparator(), *rows[i].caption == '\0');
        EXPECT_EQ(items[i]->text(), QString::fromLatin1(rows[i].caption));
        EXPECT_EQ(items[i]->shortcut().toString(), QString::fromLatin1(rows[i].shortcut));
    }
    EXPECT_EQ(form->contextMenu().pm_0_menu().defaultAction(), items[0]);
    EXPECT_TRUE(items[9]->isChecked());  // first start: full screen
}

TEST_F(MainWindow, ResetHiscoresStoresZeroTwiceAndTheGameRunsOn) {
    // The scores are stored before create() so that the window starts with them; otherwise the
    // zeros at the end would prove nothing. The command must clear both the settings file and the
    // running device.
    storeSetting("HiScore1", "17");
    storeSetting("HiScore2", "33");
    auto form = create();
    form->startDevice();
    form->device().DeviceMode = 8;
    form->device().Gam_Set_Mode();
    form->contextMenu().items()[7]->trigger();
    EXPECT_EQ(storedSetting("HiScore1"), QStringLiteral("0"));
    EXPECT_EQ(storedSetting("HiScore2"), QStringLiteral("0"));
    EXPECT_EQ(form->device().HiScoreA, 0);
    EXPECT_EQ(form->device().HiScoreB, 0);
    EXPECT_TRUE(form->device().Timer_Game.enabled());
}

TEST_F(MainWindow, SplashOptionTogglesAndIsStored) {
    auto form = create();
    // The handler sets the check mark from the stored setting when the menu is about to open. With
    // nothing stored it comes up checked; the toggle stores 0, and once the file says 1 the next
    // opening checks it again.
    form->pm_0_menuPopup();
    QAction* splash = form->contextMenu().items()[10];
    EXPECT_TRUE(splash->isChecked());
    splash->trigger();
    EXPECT_EQ(storedSetting("SplashScreen"), QStringLiteral("0"));
    storeSetting("SplashScreen", "1");  // changed behind the menu's back
    form->pm_0_menuPopup();
    EXPECT_TRUE(splash->isChecked());
}

TEST_F(MainWindow, ShortcutsWorkWithoutTheMenuAndOnlyWithoutModifiers) {
    storeSetting("FullscreenMode", "0");
    auto form = create();
    form->startDevice();
    // Each key is first tried with a modifier, which must change nothing, then alone. The
    // terminate service only records its code, so the window outlives Escape and the test can read
    // the 0.
    tap(form.get(), Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_FALSE(form->FullscreenMode);
    tap(form.get(), Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_TRUE(exitCodes.empty());
    tap(form.get(), Qt::Key_F12);
    EXPECT_TRUE(form->FullscreenMode);
    EXPECT_EQ(storedSetting("FullscreenMode"), QStringLiteral("1"));
    tap(form.get(), Qt::Key_Escape);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST_F(MainWindow, InGameMenuOpensThirteenRowsAndTheFullScreenSwitchClosesIt) {
    auto form = create();
    form->startDevice();
    ASSERT_TRUE(form->FullscreenMode);
    form->btn_game_menu_topClick();
    ASSERT_TRUE(form->MenuOpen);
    // The height of 448 is fourteen strips of 32 pixels: one above the rows, then row i at 32 * i,
    // so row 13 covers 416 to 447. Closed, the background shrinks back to 36 x 32.
    EXPECT_EQ(form->lcd()[El::btn_game_menu_background].rect, (Rect{0, 0, 256, 448}));
    for (int i = 1; i <= 13; ++i) {
        ASSERT_NE(form->gameMenu().row(i), nullptr);
        EXPECT_EQ(form->gameMenu().row(i)->geometry(), QRect(0, 32 * i, 256, 32));
    }
    EXPECT_EQ(form->gameMenu().row(10)->text(),
              QStringLiteral("   Display in fullscreen mode [V]"));
    EXPECT_EQ(form->gameMenu().row(5)->text(), QString());

    form->pm_10_fullscreenClick();
    EXPECT_FALSE(form->MenuOpen);
    EXPECT_EQ(form->gameMenu().row(1), nullptr);
    EXPECT_EQ(form->lcd()[El::btn_game_menu_background].rect, (Rect{0, 0, 36, 32}));
    EXPECT_FALSE(form->lcd().visible(El::btn_game_menu_top));
}

// The rows' text is Arial in a 16-pixel character cell (ascent + descent); a separator row shows
// the normal pointer, not the cursor the window under it had last.
TEST_F(MainWindow, InGameMenuRowsTakeTheirCellAndSeparatorsTheArrow) {
    auto form = create();
    form->startDevice();
    // A child widget without a cursor of its own shows its parent's, so the window gets the hand
    // first; a separator that merely inherited would show the hand too.
    form->setCursor(Qt::PointingHandCursor);  // as over the menu symbol
    form->btn_game_menu_topClick();
    for (int i = 1; i <= 13; ++i) {
        SCOPED_TRACE(i);
        const GameMenuRow* row = form->gameMenu().row(i);
        ASSERT_NE(row, nullptr);
        if (row->isSeparatorRow()) {
            EXPECT_TRUE(row->testAttribute(Qt::WA_SetCursor));
            EXPECT_EQ(row->cursor().shape(), Qt::ArrowCursor);
            continue;
        }
        const QFontMetrics metrics(row->font());
        EXPECT_EQ(row->font().family(), QStringLiteral("Arial"));
        // The sum is checked rather than a pixel size, because the size that gives 16 depends on
        // the font the system supplies for Arial.
        EXPECT_EQ(metrics.ascent() + metrics.descent(), 16);
        EXPECT_EQ(row->cursor().shape(), Qt::PointingHandCursor);
    }
}

TEST_F(MainWindow, ContextMenuPopupClosesTheInGameMenu) {
    auto form = create();
    form->startDevice();
    form->btn_game_menu_topClick();
    ASSERT_TRUE(form->MenuOpen);
    form->pm_0_menuPopup();
    EXPECT_FALSE(form->MenuOpen);
    EXPECT_EQ(form->gameMenu().row(3), nullptr);
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

// Sends a press and a release at half of a row's 32-pixel height; both are handled before this
// returns. The row is used again after the press, so a menu closed by it must delete its rows
// later, not inside the event.
void clickRow(QWidget* row, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF at(20, 16);
    QMouseEvent press(QEvent::MouseButtonPress, at, row->mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(row, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, row->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(row, &release);
}

TEST_F(MainWindow, InGameMenuRowRunsItsCommandThenCloses) {
    // A score of 9 tells a command that ran from one that did not: it must survive the separator
    // and the right click, and be 0 after the left click on row 8.
    storeSetting("HiScore1", "9");
    auto form = create();
    form->startDevice();
    form->btn_game_menu_topClick();
    clickRow(form->gameMenu().row(5));  // a separator: nothing, the menu stays
    EXPECT_TRUE(form->MenuOpen);
    // The right button runs no row: it goes on to the window, whose menu closes the overlay.
    clickRow(form->gameMenu().row(8), Qt::RightButton);
    EXPECT_EQ(form->device().HiScoreA, 9);
    EXPECT_FALSE(form->MenuOpen);
    form->contextMenu().pm_0_menu().hide();
    form->btn_game_menu_topClick();
    ASSERT_TRUE(form->MenuOpen);
    clickRow(form->gameMenu().row(8));  // "Reset Hiscores"
    EXPECT_EQ(form->device().HiScoreA, 0);
    EXPECT_EQ(storedSetting("HiScore1"), QStringLiteral("0"));
    EXPECT_FALSE(form->MenuOpen);
    EXPECT_EQ(form->lcd()[El::btn_game_menu_background].rect, (Rect{0, 0, 36, 32}));
}

TEST_F(MainWindow, InGameMenuFullScreenRowSwitchesToWindowed) {
    auto form = create();
    form->startDevice();
    form->btn_game_menu_topClick();
    // Row 10 runs the full-screen command, whose switch closes the overlay as well. The windowed
    // size is that of the fixture's face, 558 x 370.
    clickRow(form->gameMenu().row(10));
    EXPECT_FALSE(form->FullscreenMode);
    EXPECT_FALSE(form->MenuOpen);
    EXPECT_EQ(form->size(), QSize(558, 370));
    QCoreApplication::processEvents();  // the rows go away once their own events are done
}

TEST_F(MainWindow, InGameMenuRowsShowTheSplashCheckWhenOpened) {
    auto form = create();
    form->startDevice();
    // The check is changed between two openings, since a row's text is made when the menu opens. A
    // checked row ends in " [V]"; any other has just its caption after three spaces.
    form->setSplashMenuChecked(false);
    form->btn_game_menu_topClick();
    EXPECT_EQ(form->gameMenu().row(11)->text(),
              QStringLiteral("   Display splash screen at startup"));
    form->btn_game_menu_topClick();
    form->setSplashMenuChecked(true);
    form->btn_game_menu_topClick();
    EXPECT_EQ(form->gameMenu().row(11)->text(),
              QStringLiteral("   Display splash screen at startup [V]"));
    EXPECT_EQ(form->gameMenu().row(1)->text(), QStringLiteral("   About..."));
}

TEST_F(MainWindow, TheGameRunsOnUnderTheOpenMenu) {
    mr::VirtualClock clock;
    test::ScriptedRandom random;
    TForm1 form(services(&clock, &random));
    form.startDevice();
    form.device().DeviceMode = 8;
    form.device().Gam_Set_Mode();
    // The menu opens before any virtual time passes, so the tick that brings the item must come
    // while it is open. The clock moves only by advance(), which keeps the moment exact.
    form.btn_game_menu_topClick();
    clock.advance(500);  // the first tick brings an item into row 1
    EXPECT_TRUE(form.MenuOpen);
    EXPECT_TRUE(form.lcd().visible(El::im_item_11));
    EXPECT_EQ(form.device().Phase, 2);
}

// Game A held with the left button when a right click opens the menu: the menu takes the mouse,
// so the held button gets its one release before it opens, and the game starts after its wait.
TEST_F(MainWindow, ARightClickReleasesTheHeldGameAOnceAndItsGameStarts) {
    // Replaces the fixture's Config.ini to give the Game A button (record 4) an area of 40 x 20 at
    // 400,20: the press at 410,30 falls inside it and the right click at 300,200 outside.
    writeConfig("[Common]\nSkinDir=" + program.path().toStdString() +
                "/Graphics/Skin\n[Image1]\nFilename=face.png\nWidth=558\nHeight=370\n"
                "[Image4]\nLeft=400\nTop=20\nWidth=40\nHeight=20\n");
    storeSetting("FullscreenMode", "0");
    mr::VirtualClock clock;
    test::ScriptedRandom random;
    TForm1 form(services(&clock, &random));
    form.startDevice();
    form.device().DeviceMode = 1;
    form.device().Gam_Set_Mode();
    // The held argument is the button state after the event: a press includes its own button, a
    // release leaves it out.
    const auto mouse = [&form](QEvent::Type type, QPoint at, Qt::MouseButton button,
                               Qt::MouseButtons held) {
        QMouseEvent event(type, at, form.mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &event);
    };
    mouse(QEvent::MouseButtonPress, {410, 30}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(form.device().DeviceMode, 6);
    ASSERT_TRUE(form.device().HeldGameA);
    // The left button is still reported as held and no left release has been sent, so the release
    // of Game A checked below must come from the window itself.
    mouse(QEvent::MouseButtonPress, {300, 200}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_TRUE(form.contextMenu().pm_0_menu().isVisible());
    EXPECT_FALSE(form.device().HeldGameA);
    EXPECT_FALSE(form.lcd().visible(El::btn_game_a_down));
    form.contextMenu().pm_0_menu().hide();
    // Virtual time for the wait that follows the release: within 1750 ms mode 6 must have given
    // way to mode 8, the game in play.
    clock.advance(1750);
    EXPECT_EQ(form.device().DeviceMode, 8);
    // The left release, should it still reach the window, releases nothing a second time.
    mouse(QEvent::MouseButtonRelease, {410, 30}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form.device().DeviceMode, 8);
    EXPECT_FALSE(form.lcd().visible(El::btn_game_a_down));
}

}  // namespace
}  // namespace mr
