// The main window as start-up builds it: creation steps, first placement, the device's start, the
// full-screen switch and the fatal missing Config.ini, on Qt's offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>

#include "app/main_window.h"
#include "core/virtual_clock.h"
#include "display/game_menu_overlay.h"
#include "fakes.h"
#include "input/keys_form.h"
#include "windows/splash_form.h"

namespace mr {
namespace {

QSize screenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

class MainWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(config.isValid());
        QDir(program.path()).mkpath(QStringLiteral("Graphics/Skin"));
        QImage face(558, 370, QImage::Format_ARGB32);
        face.fill(QColor(90, 110, 80));
        face.save(program.filePath(QStringLiteral("Graphics/Skin/face.png")));
        QImage figure(8, 8, QImage::Format_ARGB32);
        figure.fill(Qt::black);
        figure.save(program.filePath(QStringLiteral("Graphics/Skin/fig.png")));
        writeConfig("[Common]\nSkinDir=" + program.path().toStdString() +
                    "/Graphics/Skin\n"
                    "[Image1]\nFilename=face.png\nWidth=558\nHeight=370\n"
                    "[Image18]\nFilename=fig.png\nLeft=100\nTop=50\nWidth=8\nHeight=8\n");
    }

    void writeConfig(const std::string& text) {
        QFile file(program.filePath(QStringLiteral("Config.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.c_str());
    }

    QString settingsPath() const { return config.filePath(QStringLiteral("MoonRmbl50.conf")); }

    void storeSetting(const char* name, const char* value) {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue(QString::fromLatin1(name), QString::fromLatin1(value));
    }

    QString storedSetting(const char* name) const {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        return settings.value(QString::fromLatin1(name)).toString();
    }

    std::unique_ptr<TForm1> create() {
        TForm1::Services services;
        services.programFolder = program.path();
        services.settingsPath = settingsPath();
        services.showError = [this](const QString& text) { errors << text; };
        services.terminate = [this](int code) { exitCodes.push_back(code); };
        return std::make_unique<TForm1>(services);
    }

    QTemporaryDir program;
    QTemporaryDir config;
    QStringList errors;
    std::vector<int> exitCodes;
};

TEST_F(MainWindow, FirstStartIsFullScreenOutOfSightWithNothingLit) {
    auto form = create();
    EXPECT_TRUE(form->FullscreenMode);
    EXPECT_FALSE(form->MenuOpen);
    EXPECT_EQ(form->device().DeviceMode, 0);
    EXPECT_EQ(form->pos(), QPoint(-screenSize().width(), -screenSize().height()));
    EXPECT_EQ(form->size(), screenSize());
    EXPECT_FALSE(form->lcd().visible(El::im_panel_game_a));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(MainWindow, StartingTheDeviceCentresItAndLightsEverySegment) {
    storeSetting("FullscreenMode", "0");
    auto form = create();
    EXPECT_FALSE(form->FullscreenMode);
    EXPECT_EQ(form->size(), QSize(558, 370));
    form->startDevice();
    const QSize screen = screenSize();
    EXPECT_EQ(form->pos(), QPoint((screen.width() - 558) / 2, (screen.height() - 370) / 2));
    EXPECT_TRUE(form->lcd().visible(El::im_panel_game_a));
    EXPECT_TRUE(form->lcd().visible(El::im_panel_miss_10));
}

TEST_F(MainWindow, NotShownBeforeThePlayStepThenShownOnItsMonitor) {
    storeSetting("FullscreenMode", "0");
    auto form = create();
    // Under a window manager a window out of sight still has a task bar entry, so until Play it
    // is not shown at all; only the splash window is seen.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->monitor(), QGuiApplication::primaryScreen()->geometry());
    form->startDevice();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->SplashPending);
    EXPECT_FALSE(form->isFullScreen());
    EXPECT_TRUE(form->testAttribute(Qt::WA_TranslucentBackground));
}

// A drag by the face moves the window with the pointer on the desktop. A motion the window system
// queued before it had carried out the last move gives its place in the window as counted from
// the old position; the window must not run a step ahead.
TEST_F(MainWindow, ADragFollowsThePointerAlsoThroughMotionsFromBeforeTheLastMove) {
    storeSetting("FullscreenMode", "0");
    auto form = create();
    form->startDevice();
    const QPoint start = form->pos();
    const QPoint grab(300, 200);
    const auto send = [&form](QEvent::Type type, QPoint inWindow, QPoint onDesktop,
                              Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, inWindow, onDesktop, button, held, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &event);
    };
    send(QEvent::MouseButtonPress, grab, start + grab, Qt::LeftButton, Qt::LeftButton);
    const QPoint step(-40, 0);
    send(QEvent::MouseMove, grab + step, start + grab + step, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(form->pos(), start + step);
    // Sent before the window had moved by the first step: counted from the window's start.
    send(QEvent::MouseMove, grab + 2 * step, start + grab + 2 * step, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(form->pos(), start + 2 * step);
    send(QEvent::MouseButtonRelease, grab + 2 * step, start + grab + 2 * step, Qt::LeftButton,
         Qt::NoButton);
    send(QEvent::MouseMove, grab, start + grab, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(form->pos(), start + 2 * step) << "the drag ends with the release";
}

TEST_F(MainWindow, FullScreenIsTheWindowSystemsState) {
    auto form = create();
    form->startDevice();
    EXPECT_TRUE(form->isFullScreen());
    form->pm_10_fullscreenClick();
    EXPECT_FALSE(form->windowHandle()->windowStates() & Qt::WindowFullScreen);
    form->pm_10_fullscreenClick();
    EXPECT_TRUE(form->windowHandle()->windowStates() & Qt::WindowFullScreen);
}

TEST_F(MainWindow, FullScreenSwitchStoresTheFlagAndCoversTheScreen) {
    storeSetting("FullscreenMode", "0");
    auto form = create();
    form->startDevice();
    form->pm_10_fullscreenClick();
    EXPECT_TRUE(form->FullscreenMode);
    EXPECT_EQ(storedSetting("FullscreenMode"), QStringLiteral("1"));
    EXPECT_EQ(form->size(), screenSize());
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    EXPECT_TRUE(form->lcd().visible(El::btn_game_menu_top));

    form->pm_10_fullscreenClick();
    EXPECT_EQ(storedSetting("FullscreenMode"), QStringLiteral("0"));
    EXPECT_EQ(form->size(), QSize(558, 370));
    EXPECT_FALSE(form->lcd().visible(El::btn_game_menu_top));
}

TEST_F(MainWindow, MissingConfigIsReportedAndEndsTheProgram) {
    QFile::remove(program.filePath(QStringLiteral("Config.ini")));
    auto form = create();
    EXPECT_EQ(errors,
              QStringList{QStringLiteral(
                  "Configuration file (Config.ini) not found. Please reinstall the game.")});
    EXPECT_EQ(exitCodes, std::vector<int>{1});
}

TEST_F(MainWindow, HighScoresAreReadFromTheStore) {
    storeSetting("HiScore1", "42");
    storeSetting("HiScore2", "junk");
    auto form = create();
    EXPECT_EQ(form->device().HiScoreA, 42);
    EXPECT_EQ(form->device().HiScoreB, 0);
}

TEST_F(MainWindow, TheElementUnderThePointerIsTheTopmostVisibleOne) {
    storeSetting("FullscreenMode", "0");
    auto form = create();
    form->startDevice();
    El element{};
    ASSERT_TRUE(TForm1::elementAt(form->lcd(), QPoint(103, 53), element));
    EXPECT_EQ(element, El::im_panel_game_a);
    ASSERT_TRUE(TForm1::elementAt(form->lcd(), QPoint(300, 300), element));
    EXPECT_EQ(element, El::im_background);
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

void sendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = {},
             const QString& text = {}) {
    QKeyEvent event(type, key, modifiers, text);
    QCoreApplication::sendEvent(target, &event);
}

void tap(QWidget* target, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
    sendKey(target, QEvent::KeyPress, key, modifiers, text);
    sendKey(target, QEvent::KeyRelease, key, modifiers, text);
}

TEST_F(MainWindow, FirstStartWritesTheSevenKeyBindings) {
    auto form = create();
    const char* expected[] = {"2", "3", "4", "27", "26", "11", "22"};
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(storedSetting(("Key" + std::to_string(n)).c_str()),
                  QString::fromLatin1(expected[n - 1]))
            << "Key" << n;
    }
}

TEST_F(MainWindow, BoundKeysDriveTheDevice) {
    storeSetting("FullscreenMode", "0");
    auto form = create();
    form->startDevice();
    tap(form.get(), Qt::Key_3, {}, QStringLiteral("3"));  // Time: power-up -> clock
    EXPECT_EQ(form->device().DeviceMode, 1);
    sendKey(form.get(), QEvent::KeyPress, Qt::Key_1, {}, QStringLiteral("1"));
    EXPECT_EQ(form->device().DeviceMode, 6);
    EXPECT_TRUE(form->lcd().visible(El::btn_game_a_down));
    sendKey(form.get(), QEvent::KeyRelease, Qt::Key_1, {}, QStringLiteral("1"));
    EXPECT_FALSE(form->lcd().visible(El::btn_game_a_down));
}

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
    clickRow(form->gameMenu().row(10));
    EXPECT_FALSE(form->FullscreenMode);
    EXPECT_FALSE(form->MenuOpen);
    EXPECT_EQ(form->size(), QSize(558, 370));
    QCoreApplication::processEvents();  // the rows go away once their own events are done
}

TEST_F(MainWindow, InGameMenuRowsShowTheSplashCheckWhenOpened) {
    auto form = create();
    form->startDevice();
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
    TForm1::Services services;
    services.programFolder = program.path();
    services.settingsPath = settingsPath();
    services.showError = [](const QString&) {};
    services.terminate = [](int) {};
    services.timers = &clock;
    services.random = &random;
    TForm1 form(services);
    form.startDevice();
    form.device().DeviceMode = 8;
    form.device().Gam_Set_Mode();
    form.btn_game_menu_topClick();
    clock.advance(500);  // the first tick brings an item into row 1
    EXPECT_TRUE(form.MenuOpen);
    EXPECT_TRUE(form.lcd().visible(El::im_item_11));
    EXPECT_EQ(form.device().Phase, 2);
}

// Game A held with the left button when a right click opens the menu: the menu takes the mouse,
// so the held button gets its one release before it opens, and the game starts after its wait.
TEST_F(MainWindow, ARightClickReleasesTheHeldGameAOnceAndItsGameStarts) {
    writeConfig("[Common]\nSkinDir=" + program.path().toStdString() +
                "/Graphics/Skin\n[Image1]\nFilename=face.png\nWidth=558\nHeight=370\n"
                "[Image4]\nLeft=400\nTop=20\nWidth=40\nHeight=20\n");
    storeSetting("FullscreenMode", "0");
    mr::VirtualClock clock;
    test::ScriptedRandom random;
    TForm1::Services services;
    services.programFolder = program.path();
    services.settingsPath = settingsPath();
    services.showError = [](const QString&) {};
    services.terminate = [](int) {};
    services.timers = &clock;
    services.random = &random;
    TForm1 form(services);
    form.startDevice();
    form.device().DeviceMode = 1;
    form.device().Gam_Set_Mode();
    const auto mouse = [&form](QEvent::Type type, QPoint at, Qt::MouseButton button,
                               Qt::MouseButtons held) {
        QMouseEvent event(type, at, form.mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &event);
    };
    mouse(QEvent::MouseButtonPress, {410, 30}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(form.device().DeviceMode, 6);
    ASSERT_TRUE(form.device().HeldGameA);
    mouse(QEvent::MouseButtonPress, {300, 200}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_TRUE(form.contextMenu().pm_0_menu().isVisible());
    EXPECT_FALSE(form.device().HeldGameA);
    EXPECT_FALSE(form.lcd().visible(El::btn_game_a_down));
    form.contextMenu().pm_0_menu().hide();
    clock.advance(1750);
    EXPECT_EQ(form.device().DeviceMode, 8);
    // The left release, should it still reach the window, releases nothing a second time.
    mouse(QEvent::MouseButtonRelease, {410, 30}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form.device().DeviceMode, 8);
    EXPECT_FALSE(form.lcd().visible(El::btn_game_a_down));
}

TEST_F(MainWindow, CloseRunsTheCloseStepsEvenWithoutSound) {
    auto form = create();
    form->startDevice();
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->sound().soundEnabled());
}

// A close request ends the program whether it comes before Play (the splash window still up)
// or after; once closed, a late Play starts nothing.
TEST_F(MainWindow, CloseEndsTheProgramBeforeAndAfterPlay) {
    for (const bool played : {false, true}) {
        SCOPED_TRACE(played ? "after Play" : "before Play");
        exitCodes.clear();
        auto form = create();
        if (played) {
            ASSERT_TRUE(form->startSound("(no sound)"));
            form->startDevice();
        }
        EXPECT_TRUE(form->close());
        EXPECT_EQ(exitCodes, std::vector<int>{0});
        EXPECT_FALSE(form->startSound("(no sound)"));
        // A second request (the window system may send several) asks for nothing more.
        form->close();
        EXPECT_EQ(exitCodes, std::vector<int>{0});
    }
}

// Before Play the splash window is the program's only window on the desktop: a close the window
// system sends it is the main window's close. The close steps run (nothing starts sound after
// them), the program ends with 0, and neither window stores anything.
TEST_F(MainWindow, AWindowSystemCloseOfTheSplashWindowIsTheMainWindowsClose) {
    auto form = create();
    TSplashForm splash(form->settings(), *form);
    splash.showAtStart();
    ASSERT_TRUE(splash.isVisible());
    ASSERT_NE(splash.windowHandle(), nullptr);
    splash.windowHandle()->close();
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(form->startSound("(no sound)"));
    EXPECT_TRUE(storedSetting("SoundMode").isEmpty());
    EXPECT_TRUE(storedSetting("SplashScreen").isEmpty());
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

TEST_F(MainWindow, KeySettingsDisableTheMainWindowUntilTheDialogCloses) {
    auto form = create();
    form->startDevice();
    auto dialog = std::make_unique<TKeysForm>(form->keys(), form.get());
    form->setSideWindows({nullptr, dialog.get(), nullptr, {}});
    form->contextMenu().items()[6]->trigger();  // "Key settings"
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(form->isEnabled());
    dialog->FormKeyDown(27);  // Escape
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(form->isEnabled());
}

}  // namespace
}  // namespace mr
