// The splash window: its layout, the driver choice and Play's grey twin, the automatic start,
// what Play stores, its place and its links (its keys and its ends: splash_keys_test.cpp).

#include "splash_fixture.h"
#include "windows/links.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace mr::test {

// Stands in for the desktop: records the addresses the window asks to open.
class UrlRecorder final : public QObject {
    Q_OBJECT

  public:
    // Kept in order of arrival, so comparing the whole list checks the order and number of
    // openings as well as the addresses.
    std::vector<QString> opened;

  public slots:
    // QDesktopServices finds this slot by its name, given as the string "open", so a rename or a
    // change of parameter would only show when the test runs.
    void open(const QUrl& url) { opened.push_back(url.toString()); }
};

namespace {

// A control's object name with the x, y, width and height expected of it, in the window's client
// coordinates.
struct Place {
    const char* name;
    QRect rect;
};

TEST_F(SplashTest, ControlsLieWhereTheWindowPutsThem) {
    create();
    EXPECT_EQ(form->size(), QSize(460, 420));
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->windowTitle(), "About this game...");
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    // The mask holds all three hints, so a single one of them set is enough to fail this.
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
        // control() has already recorded the failure for a missing name; skipping it avoids a null
        // access and lets the other places still be checked.
        if (widget == nullptr) {
            continue;
        }
        const std::string name = place.name;
        if (name == "la_email_2" || name == "la_website_2") {
            // The links size themselves to their address, from their place onwards.
            EXPECT_EQ(widget->pos(), place.rect.topLeft()) << name;
            EXPECT_EQ(widget->height(), place.rect.height()) << name;
            EXPECT_GE(widget->width(), std::max(place.rect.width(), widget->sizeHint().width()));
            // QRect::right() is x + width - 1, so 459 is the last column of the 460-pixel window.
            // A link starting at 174 may thus grow to 286 pixels before it is cut off.
            EXPECT_LE(widget->geometry().right(), 459) << name;
        } else {
            EXPECT_EQ(widget->geometry(), place.rect) << name;
        }
    }
    // The picture under everything else, the check box on top.
    const QObjectList& stack = form->children();
    // Qt keeps child widgets in stacking order with the lowest first. The background fills the
    // whole window, so anywhere else in this list it would cover the controls before it.
    EXPECT_EQ(stack.first()->objectName(), "im_background");
}

TEST_F(SplashTest, TextsAndEntriesAreTheProgramsOwn) {
    create();
    EXPECT_EQ(control<QLabel>("la_game_title")->text(),
              "Moon Rambler (Korvex, Playclock) Simulator ");
    EXPECT_EQ(control<QLabel>("la_version")->text(), "Version 5.00 * Final *");
    // Only the presence of a date is checked, so a new release date needs no change here.
    EXPECT_FALSE(control<QLabel>("la_release_date")->text().isEmpty());
    EXPECT_EQ(control<QLabel>("la_sound_select")->text(), "Select sound driver:");
    EXPECT_EQ(control<QLabel>("la_website_1")->text(), "website:");
    EXPECT_EQ(control<QLabel>("la_email_1")->text(), "email:");
    EXPECT_EQ(control<QLabel>("la_email_2")->text(), links::kMailAddress);
    EXPECT_EQ(control<QCheckBox>("chb_splashscreen")->text(),
              "Display this splash screen at startup");
    EXPECT_EQ(control("btn_play_disabled")->toolTip(), "please select sound driver first");

    auto* sound = control<QComboBox>("cb_sound");
    // The order of the entries matters beyond their looks: the stored SoundMode is the index into
    // this list, as the StoredValues cases show. Reordering them would give existing settings
    // another driver.
    ASSERT_EQ(sound->count(), 3);
    EXPECT_EQ(sound->itemText(0), "Microsoft DirectSound");
    EXPECT_EQ(sound->itemText(1), "Windows MultiMedia");
    EXPECT_EQ(sound->itemText(2), "(no sound)");
    EXPECT_FALSE(sound->isEditable());
    // The Tab order is part of the layout: the check box follows directly after the driver list.
    EXPECT_EQ(sound->nextInFocusChain(), control("chb_splashscreen"));

    EXPECT_EQ(control("btn_play")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(control("btn_paypal")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(control("la_website_2")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(control("btn_play_disabled")->cursor().shape(), Qt::WhatsThisCursor);
}

TEST_F(SplashTest, TheDrawnWindowShowsTheFourBands) {
    create();
    // grab() renders the window with its children into a pixmap. The points below are window
    // coordinates, which match the image's pixels at a device pixel ratio of 1.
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
    // The points sit on both sides of each edge, at rows 51/52, 219/220 and 379/380, so a band
    // that is one pixel too high or too low fails. Column 3 lies left of the check box, which
    // starts at 12, and column 458 lies right of its last column, 455.
    for (const auto& point : points) {
        EXPECT_EQ(picture.pixelColor(point.x, point.y), point.colour) << point.x << "," << point.y;
    }
}

TEST_F(SplashTest, EmptyStoreShowsTheWindowCentredWithPlayGrey) {
    create();
    EXPECT_TRUE(form->isVisible());
    // The expected corner below leaves out the screen's own origin, so it holds for a primary
    // screen at (0, 0). Monitors elsewhere have their own test.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred by its frame; the frame's margins are even here, so the client area stands where
    // centring it alone would put it.
    EXPECT_EQ(form->geometry().topLeft(),
              QPoint((screen.width() - 460) / 2, (screen.height() - 420) / 2));
    // QRect::center() rounds to whole pixels, so a distance of one pixel is allowed.
    EXPECT_LE((form->frameGeometry().center() - screen.center()).manhattanLength(), 1);
    EXPECT_EQ(control<QComboBox>("cb_sound")->currentIndex(), -1);
    EXPECT_TRUE(control<QComboBox>("cb_sound")->currentText().isEmpty());
    EXPECT_TRUE(control<QCheckBox>("chb_splashscreen")->isChecked());
    EXPECT_FALSE(shown("btn_play"));
    EXPECT_FALSE(control("btn_play")->isEnabled());
    EXPECT_TRUE(shown("btn_play_disabled"));
    // Merely showing the window asks nothing of the main window; the calls come with Play, a key
    // or a close.
    EXPECT_TRUE(host.calls.empty());

    // The twin is grey, the real button dark blue (sampled at its left edge, away from the word).
    const QImage grey = control<QLabel>("btn_play_disabled")->pixmap().toImage();
    const QImage blue = control<QLabel>("btn_play")->pixmap().toImage();
    const QColor g = grey.pixelColor(6, 20);
    const QColor b = blue.pixelColor(6, 20);
    EXPECT_LE(std::abs(g.red() - g.blue()), 4);
    EXPECT_LE(std::abs(g.red() - g.green()), 4);
    // The margin of 40 keeps a nearly grey button from passing as blue.
    EXPECT_GT(b.blue(), b.red() + 40);
}

// The second choice is index 0 on purpose: it is a real driver, so code that took zero for
// "nothing chosen" would turn Play grey again and fail here.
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

// Keys are sent both to the driver list and to the window itself, since either may receive them.
// With no driver chosen, neither route may start sound, write a setting or hide the window.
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
    // Expected index in the driver list, -1 for no selection.
    int selected;
    // Google Test finds this by argument lookup and prints the case's name in failures instead of
    // its raw bytes.
    friend void PrintTo(const StoredStart& c, std::ostream* os) { *os << c.name; }
};

class StoredValues : public SplashTest, public ::testing::WithParamInterface<StoredStart> {};

// The automatic start needs two things at once: the splash option off and a stored driver that
// exists in the list. If either is missing, the window is shown and waits for the user.
TEST_P(StoredValues, DecideBetweenTheWindowAndTheAutomaticStart) {
    const StoredStart& c = GetParam();
    // 99 leaves the key out of the store altogether, which is a different input from a stored -1.
    if (c.soundMode != 99) {
        settings.values["SoundMode"] = std::to_string(c.soundMode);
    }
    settings.values["SplashScreen"] = c.splashScreen ? "1" : "0";
    create();

    EXPECT_EQ(form->isVisible(), c.seen);
    // The automatic start makes none of the window it never shows.
    EXPECT_EQ(form->findChild<QWidget*>() == nullptr, !c.seen);
    // After an automatic start the controls are built only now, and they must still reflect the
    // stored driver and option.
    EXPECT_EQ(control<QComboBox>("cb_sound")->currentIndex(), c.selected);
    EXPECT_EQ(control<QCheckBox>("chb_splashscreen")->isChecked(), c.splashScreen);
    if (c.seen) {
        EXPECT_TRUE(host.calls.empty());
        EXPECT_EQ(shown("btn_play"), c.selected >= 0);
        EXPECT_EQ(shown("btn_play_disabled"), c.selected < 0);
        return;
    }
    const std::string entry = control<QComboBox>("cb_sound")->itemText(c.selected).toStdString();
    // The number after @ counts the settings written by then. The pending mark is cleared first
    // and sound starts with nothing written; SplashScreen is stored next, so the menu and device
    // calls see one write.
    const std::vector<std::string> expected = {"pending off @0", "sound " + entry + " @0",
                                               "menu off @1", "device @1"};
    EXPECT_EQ(host.calls, expected);
    EXPECT_EQ(settings.values.at("SplashScreen"), "0");
    // Moved by exactly its own size up and left of the origin, the 460 x 420 window ends at (-1,
    // -1).
    EXPECT_EQ(form->pos(), QPoint(-460, -420));
    EXPECT_TRUE(form->playStepDone());
}

// Stored values 7 and -1 both select nothing, so the window appears even though the option is off;
// otherwise the user could never choose a driver. The last argument makes the test names, which
// must be unique and limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StoredValues,
                         ::testing::Values(StoredStart{"EmptyStore", 99, true, true, -1},
                                           StoredStart{"DirectSoundShown", 0, true, true, 0},
                                           StoredStart{"MultiMediaAutomatic", 1, false, false, 1},
                                           StoredStart{"NoSoundAutomatic", 2, false, false, 2},
                                           StoredStart{"OutOfRangeShown", 7, false, true, -1},
                                           StoredStart{"UnchosenShown", -1, false, true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The driver comes from the store and is not changed, and Play writes only the option. Unlike the
// automatic start, Play pressed by hand makes no "pending off" call.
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

// Sound is the first thing Play asks for, and its failure ends the step there: no option stored,
// no menu mark, no device. The window stays so that another driver can be tried.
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
    // Must be set before create(), because the automatic start runs the Play step inside it.
    host.soundStarts = false;
    create();
    // The pending mark is cleared before sound is tried, so that call remains even when sound
    // fails.
    const std::vector<std::string> expected = {"pending off @0", "sound Microsoft DirectSound @0"};
    EXPECT_EQ(host.calls, expected);
    EXPECT_FALSE(form->isVisible());
}

// Each place is the monitor's corner plus half the space left over. For the third case, x is -1920
// + (1920 - 460) / 2 = -1190 and y is 200 + (1080 - 420) / 2 = 530.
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
        // The window is placed during create(), so the monitor has to be set first.
        host.monitorRect = c.monitor;
        create();
        EXPECT_EQ(form->geometry().topLeft(), c.place);
        EXPECT_LE((form->frameGeometry().center() - c.monitor.center()).manhattanLength(), 1);
        // Destroys this window before the next is made; create() alone would build the new one
        // while the old still existed.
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
        // Stricter than the layout test, which lets a link grow: here the address must fit without
        // widening the label.
        EXPECT_EQ(link->size(), QSize(168, 15));
        EXPECT_EQ(link->font().pixelSize(), 12);
        EXPECT_TRUE(link->font().bold());
        EXPECT_LE(QFontMetrics(link->font()).horizontalAdvance(link->text()), 168);
    }
    // The label shows the address without its scheme. Adding it back must give the constant that
    // the click opens, so text and target cannot drift apart.
    EXPECT_EQ("https://" + control<QLabel>("la_website_2")->text().toStdString(),
              links::kSimulatorPage);
    EXPECT_EQ("mailto:" + control<QLabel>("la_email_2")->text().toStdString(), links::kMailto);
}

TEST_F(SplashTest, LinksOpenTheirFixedAddressesAndChangeNothing) {
    UrlRecorder recorder;
    // The handlers catch the addresses by scheme, so the clicks below reach the recorder instead
    // of starting a browser or mail program.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &recorder, "open");
    create();
    click(control("la_website_2"));
    click(control("la_email_2"));
    click(control("btn_paypal"));
    // Handlers apply to the whole process, so they are removed for the tests that follow and
    // before the recorder goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));

    // In the order of the clicks: three addresses through two schemes.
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
