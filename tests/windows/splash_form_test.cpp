// The splash window: its layout, the driver choice and Play's grey twin, every way to start and
// to end, the automatic start, and what Play stores.

#include "fakes.h"
#include "windows/links.h"
#include "windows/splash_form.h"
#include "windows/splash_host.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace mr::test {

// Stands in for the desktop: records the addresses the window asks to open.
class UrlRecorder final : public QObject {
    Q_OBJECT

  public:
    std::vector<QString> opened;

  public slots:
    void open(const QUrl& url) { opened.push_back(url.toString()); }
};

namespace {

// Records what the window asks of the main window, with the number of settings written so far.
class FakeHost final : public SplashHost {
  public:
    explicit FakeHost(const MemorySettings& settings) : m_settings(settings) {}
    bool startSound(std::string_view entry) override {
        log("sound " + std::string(entry));
        return soundStarts;
    }
    void setSplashMenuChecked(bool checked) override { log(checked ? "menu on" : "menu off"); }
    void startDevice() override { log("device"); }
    void clearSplashPending() override { log("pending off"); }
    void endApplication() override { log("end"); }
    void closeMainWindow() override { log("close"); }
    QRect monitor() const override { return monitorRect; }

    bool soundStarts = true;
    QRect monitorRect = QGuiApplication::primaryScreen()->geometry();
    std::vector<std::string> calls;

  private:
    void log(std::string call) {
        calls.push_back(std::move(call) + " @" + std::to_string(m_settings.writes.size()));
    }
    const MemorySettings& m_settings;
};

class SplashTest : public ::testing::Test {
  protected:
    // Creates the window from what the store holds, as the program does at start.
    TSplashForm& create() {
        form = std::make_unique<TSplashForm>(settings, host);
        form->showAtStart();
        return *form;
    }

    template <typename T = QWidget>
    T* control(const char* name) {
        form->ensureControls();  // as the first showing does
        T* widget = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    bool shown(const char* name) { return !control(name)->isHidden(); }

    void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &event);
    }

    void click(QWidget* target) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        const QPointF global = target->mapToGlobal(at);
        QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(target, &up);
    }

    MemorySettings settings;
    FakeHost host{settings};
    std::unique_ptr<TSplashForm> form;
};

struct Place {
    const char* name;
    QRect rect;
};

TEST_F(SplashTest, ControlsLieWhereTheWindowPutsThem) {
    create();
    EXPECT_EQ(form->size(), QSize(460, 420));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->windowTitle(), "About this game...");
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint));

    const std::vector<Place> places = {
        {"im_background", {0, 0, 460, 420}},        {"im_box_picture", {0, 56, 460, 160}},
        {"la_game_title", {0, 12, 460, 15}},        {"la_version", {0, 28, 460, 15}},
        {"la_release_date", {0, 236, 460, 15}},     {"la_email_2", {174, 282, 168, 15}},
        {"la_website_2", {174, 259, 168, 15}},      {"la_sound_select", {98, 308, 116, 15}},
        {"la_website_1", {118, 259, 56, 15}},       {"la_email_1", {118, 282, 56, 15}},
        {"btn_paypal", {237, 340, 107, 30}},        {"btn_play", {116, 340, 107, 30}},
        {"btn_play_disabled", {116, 340, 107, 30}}, {"cb_sound", {217, 308, 144, 21}},
        {"chb_splashscreen", {12, 391, 444, 17}},
    };
    for (const Place& place : places) {
        QWidget* widget = control(place.name);
        if (widget == nullptr) {
            continue;
        }
        const std::string name = place.name;
        if (name == "la_email_2" || name == "la_website_2") {
            // The links size themselves to their address, from their place onwards.
            EXPECT_EQ(widget->pos(), place.rect.topLeft()) << name;
            EXPECT_EQ(widget->height(), place.rect.height()) << name;
            EXPECT_GE(widget->width(), std::max(place.rect.width(), widget->sizeHint().width()));
            EXPECT_LE(widget->geometry().right(), 459) << name;
        } else {
            EXPECT_EQ(widget->geometry(), place.rect) << name;
        }
    }
    // The picture under everything else, the check box on top.
    const QObjectList& stack = form->children();
    EXPECT_EQ(stack.first()->objectName(), "im_background");
}

TEST_F(SplashTest, TextsAndEntriesAreTheProgramsOwn) {
    create();
    EXPECT_EQ(control<QLabel>("la_game_title")->text(),
              "Moon Rambler (Korvex, Playclock) Simulator ");
    EXPECT_EQ(control<QLabel>("la_version")->text(), "Version 5.00 * Final *");
    EXPECT_FALSE(control<QLabel>("la_release_date")->text().isEmpty());
    EXPECT_EQ(control<QLabel>("la_sound_select")->text(), "Select sound driver:");
    EXPECT_EQ(control<QLabel>("la_website_1")->text(), "website:");
    EXPECT_EQ(control<QLabel>("la_email_1")->text(), "email:");
    EXPECT_EQ(control<QLabel>("la_email_2")->text(), links::kMailAddress);
    EXPECT_EQ(control<QCheckBox>("chb_splashscreen")->text(),
              "Display this splash screen at startup");
    EXPECT_EQ(control("btn_play_disabled")->toolTip(), "please select sound driver first");

    auto* sound = control<QComboBox>("cb_sound");
    ASSERT_EQ(sound->count(), 3);
    EXPECT_EQ(sound->itemText(0), "Microsoft DirectSound");
    EXPECT_EQ(sound->itemText(1), "Windows MultiMedia");
    EXPECT_EQ(sound->itemText(2), "(no sound)");
    EXPECT_FALSE(sound->isEditable());
    EXPECT_EQ(sound->nextInFocusChain(), control("chb_splashscreen"));

    EXPECT_EQ(control("btn_play")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(control("btn_paypal")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(control("la_website_2")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(control("btn_play_disabled")->cursor().shape(), Qt::WhatsThisCursor);
}

TEST_F(SplashTest, TheDrawnWindowShowsTheFourBands) {
    create();
    const QImage picture = form->grab().toImage();
    // Points in each band where no control lies: (x, y) -> colour.
    const struct {
        int x, y;
        QColor colour;
    } points[] = {
        {3, 0, {8, 41, 82}},     {3, 51, {8, 41, 82}},  {3, 52, {24, 82, 148}},
        {3, 219, {24, 82, 148}}, {3, 220, Qt::white},   {3, 379, Qt::white},
        {3, 380, {8, 41, 82}},   {3, 419, {8, 41, 82}}, {458, 400, {8, 41, 82}},
    };
    for (const auto& point : points) {
        EXPECT_EQ(picture.pixelColor(point.x, point.y), point.colour) << point.x << "," << point.y;
    }
}

TEST_F(SplashTest, EmptyStoreShowsTheWindowCentredWithPlayGrey) {
    create();
    EXPECT_TRUE(form->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form->pos(), QPoint((screen.width() - 460) / 2, (screen.height() - 420) / 2));
    EXPECT_EQ(control<QComboBox>("cb_sound")->currentIndex(), -1);
    EXPECT_TRUE(control<QComboBox>("cb_sound")->currentText().isEmpty());
    EXPECT_TRUE(control<QCheckBox>("chb_splashscreen")->isChecked());
    EXPECT_FALSE(shown("btn_play"));
    EXPECT_FALSE(control("btn_play")->isEnabled());
    EXPECT_TRUE(shown("btn_play_disabled"));
    EXPECT_TRUE(host.calls.empty());

    // The twin is grey, the real button dark blue (sampled at its left edge, away from the word).
    const QImage grey = control<QLabel>("btn_play_disabled")->pixmap().toImage();
    const QImage blue = control<QLabel>("btn_play")->pixmap().toImage();
    const QColor g = grey.pixelColor(6, 20);
    const QColor b = blue.pixelColor(6, 20);
    EXPECT_LE(std::abs(g.red() - g.blue()), 4);
    EXPECT_LE(std::abs(g.red() - g.green()), 4);
    EXPECT_GT(b.blue(), b.red() + 40);
}

TEST_F(SplashTest, ChoosingADriverEnablesPlayForGood) {
    create();
    auto* sound = control<QComboBox>("cb_sound");
    sound->setCurrentIndex(2);
    EXPECT_TRUE(shown("btn_play"));
    EXPECT_TRUE(control("btn_play")->isEnabled());
    EXPECT_FALSE(shown("btn_play_disabled"));
    sound->setCurrentIndex(0);
    EXPECT_TRUE(shown("btn_play"));
}

TEST_F(SplashTest, EnterAndOneDoNothingWithoutADriver) {
    create();
    press(control("cb_sound"), Qt::Key_Return);
    press(control("cb_sound"), Qt::Key_1);
    press(form.get(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_TRUE(form->isVisible());
}

struct StoredStart {
    const char* name;
    int soundMode;  // 99: nothing stored
    bool splashScreen;
    bool seen;
    int selected;
    friend void PrintTo(const StoredStart& c, std::ostream* os) { *os << c.name; }
};

class StoredValues : public SplashTest, public ::testing::WithParamInterface<StoredStart> {};

TEST_P(StoredValues, DecideBetweenTheWindowAndTheAutomaticStart) {
    const StoredStart& c = GetParam();
    if (c.soundMode != 99) {
        settings.values["SoundMode"] = std::to_string(c.soundMode);
    }
    settings.values["SplashScreen"] = c.splashScreen ? "1" : "0";
    create();

    EXPECT_EQ(form->isVisible(), c.seen);
    // The automatic start makes none of the window it never shows.
    EXPECT_EQ(form->findChild<QWidget*>() == nullptr, !c.seen);
    EXPECT_EQ(control<QComboBox>("cb_sound")->currentIndex(), c.selected);
    EXPECT_EQ(control<QCheckBox>("chb_splashscreen")->isChecked(), c.splashScreen);
    if (c.seen) {
        EXPECT_TRUE(host.calls.empty());
        EXPECT_EQ(shown("btn_play"), c.selected >= 0);
        EXPECT_EQ(shown("btn_play_disabled"), c.selected < 0);
        return;
    }
    const std::string entry = control<QComboBox>("cb_sound")->itemText(c.selected).toStdString();
    const std::vector<std::string> expected = {"pending off @0", "sound " + entry + " @0",
                                               "menu off @1", "device @1"};
    EXPECT_EQ(host.calls, expected);
    EXPECT_EQ(settings.values.at("SplashScreen"), "0");
    EXPECT_EQ(form->pos(), QPoint(-460, -420));
    EXPECT_TRUE(form->playStepDone());
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredValues,
                         ::testing::Values(StoredStart{"EmptyStore", 99, true, true, -1},
                                           StoredStart{"DirectSoundShown", 0, true, true, 0},
                                           StoredStart{"MultiMediaAutomatic", 1, false, false, 1},
                                           StoredStart{"NoSoundAutomatic", 2, false, false, 2},
                                           StoredStart{"OutOfRangeShown", 7, false, true, -1},
                                           StoredStart{"UnchosenShown", -1, false, true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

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

TEST_F(SplashTest, UntickedOptionIsStoredAndClearsTheMenuMark) {
    settings.values["SoundMode"] = "1";
    create();
    control<QCheckBox>("chb_splashscreen")->setChecked(false);
    click(control("btn_play"));
    const std::vector<std::string> expected = {"sound Windows MultiMedia @0", "menu off @1",
                                               "device @1"};
    EXPECT_EQ(host.calls, expected);
    const std::vector<std::pair<std::string, std::string>> writes = {{"SplashScreen", "0"}};
    EXPECT_EQ(settings.writes, writes);
}

TEST_F(SplashTest, SoundFailureStopsThePlayStepAndKeepsTheWindow) {
    settings.values["SoundMode"] = "0";
    host.soundStarts = false;
    create();
    click(control("btn_play"));
    const std::vector<std::string> expected = {"sound Microsoft DirectSound @0"};
    EXPECT_EQ(host.calls, expected);
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->playStepDone());
}

TEST_F(SplashTest, SoundFailureInTheAutomaticStartShowsNothing) {
    settings.values["SoundMode"] = "0";
    settings.values["SplashScreen"] = "0";
    host.soundStarts = false;
    create();
    const std::vector<std::string> expected = {"pending off @0", "sound Microsoft DirectSound @0"};
    EXPECT_EQ(host.calls, expected);
    EXPECT_FALSE(form->isVisible());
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
TEST_F(SplashTest, CentredOnTheMonitorTheMainWindowStartsOn) {
    const struct {
        QRect monitor;
        QPoint place;
    } cases[] = {
        {{0, 0, 1280, 800}, {410, 190}},
        {{1280, 0, 1280, 800}, {1690, 190}},       // the primary right of another
        {{-1920, 200, 1920, 1080}, {-1190, 530}},  // left of the origin and lower
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.monitor.x());
        host.monitorRect = c.monitor;
        create();
        EXPECT_EQ(form->pos(), c.place);
        form.reset();
    }
}

// The two links keep their 168 x 15 places in bold 12-pixel Arial, their addresses fit them,
// and the web link shows the address its click opens.
TEST_F(SplashTest, LinksFitTheirPlacesAndShowWhatTheyOpen) {
    create();
    for (const char* name : {"la_website_2", "la_email_2"}) {
        SCOPED_TRACE(name);
        auto* link = control<QLabel>(name);
        EXPECT_EQ(link->size(), QSize(168, 15));
        EXPECT_EQ(link->font().pixelSize(), 12);
        EXPECT_TRUE(link->font().bold());
        EXPECT_LE(QFontMetrics(link->font()).horizontalAdvance(link->text()), 168);
    }
    EXPECT_EQ("https://" + control<QLabel>("la_website_2")->text().toStdString(),
              links::kSimulatorPage);
    EXPECT_EQ("mailto:" + control<QLabel>("la_email_2")->text().toStdString(), links::kMailto);
}

TEST_F(SplashTest, LinksOpenTheirFixedAddressesAndChangeNothing) {
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &recorder, "open");
    create();
    click(control("la_website_2"));
    click(control("la_email_2"));
    click(control("btn_paypal"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));

    const std::vector<QString> expected = {links::kSimulatorPage, links::kMailto,
                                           links::kDonationPage};
    EXPECT_EQ(recorder.opened, expected);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(settings.writes.empty());
}

}  // namespace
}  // namespace mr::test

#include "splash_form_test.moc"
