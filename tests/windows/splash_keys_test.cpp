// The splash window's keys and its ends: every way to press Play, the keys read by their code as
// the main window reads them (also while the driver list is open), Escape, and a close from the
// window system before and after Play.

#include "splash_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QWindow>
#include <algorithm>

namespace mr::test {
namespace {

// Each way of pressing Play, from the driver list that has the focus.
struct PlayWay {
    const char* name;
    int key;  // 0: a click on the button
    Qt::KeyboardModifiers modifiers;
    friend void PrintTo(const PlayWay& w, std::ostream* os) { *os << w.name; }
};

class PlayWays : public SplashTest, public ::testing::WithParamInterface<PlayWay> {};

TEST_P(PlayWays, RunThePlayStep) {
    settings.values["SoundMode"] = "0";
    create();
    if (GetParam().key == 0) {
        click(control("btn_play"));
    } else {
        press(control("cb_sound"), GetParam().key, GetParam().modifiers);
    }
    const std::vector<std::string> expected = {"sound Microsoft DirectSound @0", "menu on @1",
                                               "device @1"};
    EXPECT_EQ(host.calls, expected);
    EXPECT_EQ(settings.values.at("SplashScreen"), "1");
    EXPECT_FALSE(form->isVisible());

    // Hidden for good: a second Play does not start sound again.
    form->btn_playClick();
    EXPECT_EQ(host.calls.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Ways, PlayWays,
                         ::testing::Values(PlayWay{"Click", 0, Qt::NoModifier},
                                           PlayWay{"Return", Qt::Key_Return, Qt::NoModifier},
                                           PlayWay{"KeypadEnter", Qt::Key_Enter,
                                                   Qt::KeypadModifier},
                                           PlayWay{"One", Qt::Key_1, Qt::NoModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplashTest, KeypadOneIsNotTheOneKey) {
    settings.values["SoundMode"] = "0";
    create();
    press(control("cb_sound"), Qt::Key_1, Qt::KeypadModifier);
    EXPECT_TRUE(host.calls.empty());
}

// Keys as an X server delivers them, read by their key code like the main window's keys: the
// physical digit-row 1 whatever it types, Enter of either block; not the keypad's 1.
TEST_F(SplashTest, KeysAreReadByTheirCodeAsTheMainWindowReadsThem) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 keycode;
        quint32 keysym;
        QString text;
        const char* expected;  // the host's call, "" for none
    };
    const Case cases[] = {
        {"1", Qt::Key_1, Qt::NoModifier, 10, '1', QStringLiteral("1"), "sound"},
        {"Shift+1", Qt::Key_Exclam, Qt::ShiftModifier, 10, '!', QStringLiteral("!"), "sound"},
        {"AZERTY digit-row 1", Qt::Key_Ampersand, Qt::NoModifier, 10, '&', QStringLiteral("&"),
         "sound"},
        {"Return", Qt::Key_Return, Qt::NoModifier, 36, 0xff0d, QStringLiteral("\r"), "sound"},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 104, 0xff8d, QStringLiteral("\r"),
         "sound"},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, 9, 0xff1b, QString(), "end"},
        {"keypad 1", Qt::Key_1, Qt::KeypadModifier, 87, 0xffb1, QStringLiteral("1"), ""},
        {"2", Qt::Key_2, Qt::NoModifier, 11, '2', QStringLiteral("2"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.values["SoundMode"] = "2";
        host.calls.clear();
        create();
        form->setKeySource(KeySource::Xkb);
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.keycode, c.keysym, 0, c.text);
        QApplication::sendEvent(control("cb_sound"), &event);
        const std::string first = host.calls.empty() ? "" : host.calls.front();
        EXPECT_EQ(first.substr(0, first.find(' ')), c.expected);
    }
}

// The open drop-down list is a window of its own that takes the keys; the splash window still
// sees them first.
TEST_F(SplashTest, KeysActWhileTheDriverListIsOpen) {
    struct Case {
        int key;
        const char* expected;
    };
    const Case cases[] = {{Qt::Key_Return, "sound"}, {Qt::Key_1, "sound"}, {Qt::Key_Escape, "end"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        settings.values["SoundMode"] = "1";
        host.calls.clear();
        create();
        auto* list = control<QComboBox>("cb_sound");
        list->showPopup();
        ASSERT_TRUE(list->view()->isVisible());
        ASSERT_NE(list->view()->window(), form.get());
        press(list->view(), c.key);
        ASSERT_FALSE(host.calls.empty());
        EXPECT_EQ(host.calls.front().substr(0, host.calls.front().find(' ')), c.expected);
        list->hidePopup();
    }
}

TEST_F(SplashTest, EscapeEndsTheProgramAndStoresNothing) {
    settings.values["SoundMode"] = "2";
    create();
    press(control("cb_sound"), Qt::Key_Escape);
    const std::vector<std::string> expected = {"end @0"};
    EXPECT_EQ(host.calls, expected);
    EXPECT_TRUE(settings.writes.empty());
}

// Before Play the splash window is all a task bar or window manager sees of the program: their
// close (through the platform window, as WM_DELETE_WINDOW or a compositor's close arrives) is the
// main window's close. The window stores nothing itself; after Play it asks for nothing more.
TEST_F(SplashTest, AWindowSystemCloseBeforePlayClosesTheMainWindow) {
    settings.values["SoundMode"] = "2";
    create();
    ASSERT_NE(form->windowHandle(), nullptr);
    EXPECT_TRUE(form->windowHandle()->close());
    EXPECT_EQ(host.calls, std::vector<std::string>{"close @0"});
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->playStepDone());
}

TEST_F(SplashTest, ACloseAfterPlayAsksNothing) {
    settings.values["SoundMode"] = "2";
    create();
    click(control("btn_play"));
    ASSERT_TRUE(form->playStepDone());
    const std::vector<std::string> played = host.calls;
    form->close();
    EXPECT_EQ(host.calls, played);
}

// Centred by (monitor - window) div 2 from the corner of the monitor the host names, wherever
// that monitor lies on the desktop.

}  // namespace
}  // namespace mr::test
