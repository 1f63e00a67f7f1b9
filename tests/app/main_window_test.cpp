// The main window as start-up builds it: creation steps, first placement, the device's start, the
// full-screen switch and the fatal missing Config.ini, on Qt's offscreen platform.

#include "app/main_window.h"

#include "core/virtual_clock.h"
#include "display/game_menu_overlay.h"
#include "fakes.h"
#include "main_window_fixture.h"
#include "windows/keys_form.h"
#include "windows/splash_form.h"

#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace mr {
namespace {

QSize screenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

using MainWindow = test::MainWindowTest;
using test::sendKey;
using test::tap;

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

TEST_F(MainWindow, FullScreenIsLaidOutForTheSizeTheWindowGets) {
    // A compositor may give the full-screen window another size than the monitor's as Qt
    // reports it (at a scale of 2 some report the monitor in its own pixels).
    auto form = create();
    form->startDevice();
    ASSERT_TRUE(form->isFullScreen());
    const QSize given(1000, 700);
    const auto giveSize = [&form](QSize size) {
        QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
            form->windowHandle(), QRect(form->pos(), size));
    };
    giveSize(given);
    EXPECT_EQ(form->size(), given);
    // (1000 - 558) / 2, (700 - 370) / 2
    EXPECT_EQ(form->lcd()[El::im_background].rect, (Rect{221, 165, 558, 370}));
    EXPECT_EQ(form->faceView().geometry(), QRect(QPoint(0, 0), given));

    // Windowed, a size change is no new layout.
    form->pm_10_fullscreenClick();
    giveSize(given);
    EXPECT_EQ(form->lcd()[El::im_background].rect, (Rect{0, 0, 558, 370}));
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
