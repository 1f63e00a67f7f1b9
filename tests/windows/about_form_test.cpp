/*
 * Drives the author window with key and mouse events sent straight to its widgets, then reads the
 * outcome from the labels, the window's state and a list of addresses. The fixture puts its own
 * URL opener into the form, so a clicked link lands in that list. The labels do not exist until
 * the contents are built, so the tests reach them through label(), which builds first. The test of
 * that timing makes its own form, outside the fixture.
 */
#include "windows/about_form.h"

#include "windows/links.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mr {
namespace {

// sendEvent delivers directly and returns when the event has been handled, so the window needs no
// focus and the next line can check the result.
void sendKey(QWidget& w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &release);
}

// The position is relative to the widget that is clicked. On release the held buttons are none, as
// Qt reports the state after the event.
void clickAt(QWidget& w, QPoint local) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), w.mapToGlobal(QPointF(local)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), w.mapToGlobal(QPointF(local)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &release);
}

class AboutWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        form.setUrlOpener([this](const QUrl& url) { opened.push_back(url.toString()); });
    }

    QLabel& label(const char* name) {
        // Lookups repeat and may come after show(), so this call has to cope with a form whose
        // labels exist already.
        form.buildContents();  // as the first showing does
        auto* found = form.findChild<QLabel*>(QString::fromUtf8(name));
        if (found == nullptr) {
            ADD_FAILURE() << "no label " << name;
            // ASSERT macros need a function returning void, so the failure is recorded and the
            // caller gets a stand-by label. It is static because the reference outlives this call.
            static QLabel none;
            return none;
        }
        return *found;
    }

    TAboutForm form;
    std::vector<QString> opened;
};

// Most runs never open the window: its portrait and labels are made at its first showing.
TEST(AboutWindowContents, AreMadeWhenTheWindowIsFirstShown) {
    TAboutForm form;
    // Without a name findChild matches any label, so this holds as long as none has been made.
    EXPECT_EQ(form.findChild<QLabel*>(), nullptr);
    form.show();
    EXPECT_NE(form.findChild<QLabel*>(QStringLiteral("im_picture")), nullptr);
    EXPECT_NE(form.findChild<QLabel*>(QStringLiteral("la_website_2")), nullptr);
    const int labels = static_cast<int>(form.findChildren<QLabel*>().size());
    form.hide();
    form.show();
    EXPECT_EQ(static_cast<int>(form.findChildren<QLabel*>().size()), labels) << "made twice";
}

TEST_F(AboutWindow, WindowFacts) {
    EXPECT_EQ(form.windowTitle(), "About the author...");
    EXPECT_EQ(form.size(), QSize(397, 176));
    // Equal limits mean that the user cannot resize the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(form.isVisible());
    // grab() renders the form without showing it.
    const QImage shown = form.grab().toImage();
    // Both points are bare background. The first lies right of the labels, which end at 212 + 168
    // = 380; the second lies between the portrait, ending at 8 + 116 = 124, and the captions,
    // starting at 132.
    EXPECT_EQ(QColor(shown.pixel(390, 170)), QColor(8, 41, 82));
    EXPECT_EQ(QColor(shown.pixel(128, 100)), QColor(8, 41, 82));
}

// One label's expected look. The name serves both as the object name to look up and as the suffix
// of the test's name.
struct LabelCase {
    const char* name;
    const char* text;      // nullptr: ours to choose, checked only for fitting
    int left, top, width;  // width 0: sized to its text
    int pixels;
    bool bold, italic, underline;
};

// GoogleTest finds this through the namespace of LabelCase, so the two must stay together; without
// it a failure would print the struct's raw bytes.
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class AboutLabels : public AboutWindow, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(AboutLabels, PlaceFontAndText) {
    const LabelCase& c = GetParam();
    QLabel& l = label(c.name);
    if (c.text != nullptr) {
        EXPECT_EQ(l.text(), c.text);
    }
    EXPECT_FALSE(l.text().isEmpty());
    EXPECT_EQ(l.x(), c.left);
    EXPECT_EQ(l.y(), c.top);
    const QFont font = l.font();
    EXPECT_EQ(font.pixelSize(), c.pixels);
    EXPECT_EQ(font.bold(), c.bold);
    EXPECT_EQ(font.italic(), c.italic);
    EXPECT_EQ(font.underline(), c.underline);
    // QFontInfo tells which family is really used, where QFont gives just the one asked for. A
    // substituted font fails here, before its different widths confuse the checks below.
    EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans");
    const int textWidth = QFontMetrics(font).horizontalAdvance(l.text());
    if (c.width > 0) {
        EXPECT_EQ(l.width(), c.width);
    }
    // No text is cut off, and nothing runs past the window.
    EXPECT_LE(textWidth, l.width());
    // right() is the last column inside the label, and the 397 pixel window ends at column 396.
    // The website link, for one, ends at 212 + 168 - 1 = 379.
    EXPECT_LE(l.geometry().right(), 396);
    EXPECT_FALSE(l.autoFillBackground());
}

// Captions start at 132 and their values at 212, in rows 24 pixels apart from 8 to 152. The names
// become part of the test names, so they must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    , AboutLabels,
    ::testing::Values(
        LabelCase{"la_name_1", "Name:", 132, 8, 72, 11, false, false, false},
        LabelCase{"la_birthplace_1", "Birthplace:", 132, 32, 72, 11, false, false, false},
        LabelCase{"la_birthdate_1", "Birth date:", 132, 56, 72, 11, false, false, false},
        LabelCase{"la_job_1", "Occupation:", 132, 80, 72, 11, false, false, false},
        LabelCase{"la_hobby_1", "Hobby:", 132, 104, 0, 11, false, false, false},
        LabelCase{"la_website_1", "Website:", 132, 128, 0, 11, false, false, false},
        LabelCase{"la_email_1", "Email:", 132, 152, 0, 11, false, false, false},
        LabelCase{"la_name_2", "The Moon Rambler team", 212, 8, 147, 11, true, false, false},
        LabelCase{"la_birthplace_2", nullptr, 212, 32, 101, 11, true, false, false},
        LabelCase{"la_birthdate_2", nullptr, 212, 56, 101, 11, true, false, false},
        LabelCase{"la_job_2", nullptr, 212, 80, 133, 11, true, false, false},
        LabelCase{"la_hobby_2", nullptr, 212, 104, 93, 11, true, true, false},
        LabelCase{"la_website_2", links::kWebsiteShown, 212, 128, 168, 12, true, false, true},
        LabelCase{"la_email_2", links::kMailAddress, 212, 152, 168, 12, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutWindow, LinksAreYellowWithTheHandCursorAndTextsWhite) {
    for (const char* name : {"la_website_2", "la_email_2"}) {
        EXPECT_EQ(label(name).palette().color(QPalette::WindowText), QColor(255, 255, 0)) << name;
        EXPECT_EQ(label(name).cursor().shape(), Qt::PointingHandCursor) << name;
        EXPECT_EQ(label(name).height(), 15) << name;
    }
    for (const char* name : {"la_name_1", "la_name_2", "la_hobby_2"}) {
        EXPECT_EQ(label(name).palette().color(QPalette::WindowText), QColor(Qt::white)) << name;
    }
}

TEST_F(AboutWindow, PortraitIsOurDrawing) {
    QLabel& picture = label("im_picture");
    EXPECT_EQ(picture.geometry(), QRect(8, 8, 116, 160));
    const QImage image = picture.pixmap().toImage();
    ASSERT_EQ(image.size(), QSize(116, 160));
    // Every fourth pixel both ways gives 29 x 40 = 1160 samples, enough to tell a drawing from a
    // plain fill.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            colours.insert(image.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 50u);  // a picture, not a filled box
}

TEST_F(AboutWindow, LinksOpenTheirAddressesAndClose) {
    form.show();
    QLabel& website = label("la_website_2");
    clickAt(website, QPoint(10, 7));
    // The address opened is not the text shown: the label displays kWebsiteShown and opens
    // kSimulatorPage.
    EXPECT_EQ(opened, std::vector<QString>{links::kSimulatorPage});
    EXPECT_FALSE(form.isVisible());

    form.show();
    clickAt(label("la_email_2"), QPoint(10, 7));
    // The list keeps growing within a test, so the first address is still in front.
    EXPECT_EQ(opened, (std::vector<QString>{links::kSimulatorPage, links::kMailto}));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(AboutWindow, ClickingTheCaptionsOpensNothing) {
    form.show();
    clickAt(label("la_website_1"), QPoint(5, 5));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(AboutWindow, EscapeHidesWithoutEndingTheProgram) {
    form.show();
    // Other keys, Return included, must leave the window open.
    sendKey(form, Qt::Key_A);
    sendKey(form, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    sendKey(form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());

    form.show();
    form.close();  // the close box
    EXPECT_FALSE(form.isVisible());
    // Closing it must not count as closing the program's last window.
    EXPECT_FALSE(form.testAttribute(Qt::WA_QuitOnClose));
}

TEST_F(AboutWindow, CentredAtTheFirstShowingThenWhereItWasLeft) {
    form.show();
    const QPoint centre = form.screen()->geometry().center();
    // Centres are whole pixels, so halving an even size can put them one off.
    EXPECT_LE((form.frameGeometry().center() - centre).manhattanLength(), 1);
    form.move(40, 30);
    sendKey(form, Qt::Key_Escape);
    // A second showing must not centre the window again.
    form.show();
    EXPECT_EQ(form.pos(), QPoint(40, 30));
}

}  // namespace
}  // namespace mr
