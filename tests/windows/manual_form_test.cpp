/*
 * Drives the manual window with synthetic key and mouse events and checks its paging, dragging,
 * geometry and drawing. Each test gets a temporary folder, writes Config.ini and page bitmaps into
 * it and only then builds the window, because the constructor reads both. Pages are filled with
 * one colour each, so a single pixel tells which page is drawn. Checks read either the window's
 * image records, for state and position, or a grab of the window, for what is really painted.
 */
#include "windows/manual_form.h"

#include "windows/manual_buttons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace mr {
namespace {

// The hues run from 40 for page 1 to 320 for page 8, all different and below the limit of 360.
QColor pageColour(int n) { return QColor::fromHsv(n * 40, 200, 200); }

// sendEvent() delivers at once, so a test can check the result on the next line, with no event
// loop.
void sendKey(QWidget& w, QEvent::Type type, int key, bool autoRepeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(&w, &event);
}

void tapKey(QWidget& w, int key) {
    sendKey(w, QEvent::KeyPress, key);
    sendKey(w, QEvent::KeyRelease, key);
}

// A mouse event at a point in the window's client coordinates, or, with a screen point, wherever
// the pointer is on the screen.
void sendMouseAtScreen(QWidget& w, QEvent::Type type, QPoint screenPoint, Qt::MouseButton button,
                       Qt::MouseButtons held) {
    // The window has no frame, so pos() is also the origin of its client area. It is read for each
    // event, because a drag moves the window between two events.
    const QPointF local = QPointF(screenPoint - w.pos());
    QMouseEvent event(type, local, QPointF(screenPoint), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

void sendMouse(QWidget& w, QEvent::Type type, QPoint local, Qt::MouseButton button,
               Qt::MouseButtons held) {
    sendMouseAtScreen(w, type, w.pos() + local, button, held);
}

// As in Qt's own events, the held buttons include the pressed one at the press and no longer at
// the release.
void click(QWidget& w, QPoint local, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(w, QEvent::MouseButtonPress, local, button, button);
    sendMouse(w, QEvent::MouseButtonRelease, local, button, Qt::NoButton);
}

// grab() renders the widget into a pixmap, so other windows on the screen cannot disturb the
// result.
QRgb grabbedAt(QWidget& w, int x, int y) { return w.grab().toImage().pixel(x, y) | 0xff000000u; }

class ManualWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp() keeps the test body from running without its folder.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("pages"));
    }

    QString pagesDir() const { return dir.path() + "/pages/"; }

    // Replaces the whole file, so a test can call it again before building another window. The
    // section before [Manual] makes sure that the right one is looked up. The file is closed on
    // return, so the text is on disk when a window reads it.
    void writeConfig(const QByteArray& manualSection) {
        QFile file(dir.path() + "/Config.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Common]\nGameWidth=558\n[Manual]\n" + manualSection);
    }

    // The default size is that of the window without configured sizes. BMP keeps colours exactly,
    // so pixels can be compared for equality.
    void writePage(int n, QSize size = QSize(415, 270)) {
        QImage page(size, QImage::Format_RGB32);
        page.fill(pageColour(n));
        ASSERT_TRUE(page.save(pagesDir() + QString::number(n) + ".bmp", "BMP"));
    }

    // The usual set-up: all eight pages at the window's size in our own folder.
    std::unique_ptr<TManualForm> makeWithPages() {
        writeConfig("ManualDir=" + pagesDir().toUtf8() + "\n");
        for (int n = 1; n <= 8; ++n) {
            writePage(n);
        }
        return std::make_unique<TManualForm>(dir.path());
    }

    QTemporaryDir dir;
};

// Keys: R and L tap Right and Left, E taps Escape, U taps Up (no manual key).
struct KeyScript {
    const char* name;
    const char* keys;
    int page;
    bool leftShown;
    bool rightShown;
};

void PrintTo(const KeyScript& script, std::ostream* os) { *os << script.name; }

class ManualKeyScripts : public ManualWindow, public ::testing::WithParamInterface<KeyScript> {};

TEST_P(ManualKeyScripts, TurnPagesWithinTheEnds) {
    auto form = makeWithPages();
    form->show();
    for (const char* k = GetParam().keys; *k != '\0'; ++k) {
        tapKey(*form, *k == 'R' ? Qt::Key_Right : *k == 'L' ? Qt::Key_Left : Qt::Key_Up);
    }
    const ManualImages& images = form->images();
    EXPECT_EQ(form->manualPage(), GetParam().page);
    // With no button pressed, both pictures of a shown arrow are visible, the raised one covering
    // the pressed one. The left arrow is missing on page 1 and the right one on page 8.
    EXPECT_EQ(images.btn_left_up.visible, GetParam().leftShown);
    EXPECT_EQ(images.btn_left_down.visible, GetParam().leftShown);
    EXPECT_EQ(images.btn_right_up.visible, GetParam().rightShown);
    EXPECT_EQ(images.btn_right_down.visible, GetParam().rightShown);
    EXPECT_TRUE(images.btn_close_up.visible);
    // Pages count from 1 and the array from 0. Since each page has its own colour, equal pictures
    // mean the same page.
    EXPECT_EQ(images.im_page_top.picture, images.im_page[GetParam().page - 1].picture);
}

INSTANTIATE_TEST_SUITE_P(
    , ManualKeyScripts,
    ::testing::Values(KeyScript{"FirstOpening", "", 1, false, true},
                      KeyScript{"SevenRightSteps", "RRRRRRR", 8, true, false},
                      KeyScript{"EighthRightDoesNothing", "RRRRRRRR", 8, true, false},
                      KeyScript{"LeftOnPageOneDoesNothing", "L", 1, false, true},
                      KeyScript{"ThereAndBack", "RRRL", 3, true, true},
                      KeyScript{"BackToTheFirstPage", "RRRRRRRRLLLLLLLLLL", 1, false, true},
                      KeyScript{"OtherKeysDoNothing", "UUR", 2, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManualWindow, AutoRepeatTurnsOnePageAtTheRelease) {
    auto form = makeWithPages();
    form->show();
    tapKey(*form, Qt::Key_Right);
    tapKey(*form, Qt::Key_Right);
    ASSERT_EQ(form->manualPage(), 3);

    sendKey(*form, QEvent::KeyPress, Qt::Key_Right);
    // Qt reports a held key as pairs of release and press that carry the auto-repeat flag. If
    // those releases counted, five of them would turn page 3 into page 8.
    for (int i = 0; i < 5; ++i) {
        sendKey(*form, QEvent::KeyRelease, Qt::Key_Right, true);
        sendKey(*form, QEvent::KeyPress, Qt::Key_Right, true);
    }
    EXPECT_EQ(form->manualPage(), 3);
    // Pressing only hides the raised picture, which uncovers the pressed one beneath it.
    EXPECT_FALSE(form->images().btn_right_up.visible);  // shows pressed while held
    EXPECT_TRUE(form->images().btn_right_down.visible);

    // The one release without the flag turns the page, from 3 to 4.
    sendKey(*form, QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_EQ(form->manualPage(), 4);
    EXPECT_TRUE(form->images().btn_right_up.visible);
}

TEST_F(ManualWindow, FirstShowingIsCentredOnTheScreen) {
    auto form = makeWithPages();
    form->show();
    const QPoint centre = form->screen()->geometry().center();
    // Integer centres are rounded, so one pixel of difference is allowed.
    EXPECT_LE((form->frameGeometry().center() - centre).manhattanLength(), 1);
    EXPECT_EQ(form->windowTitle(), "Manual");
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(ManualWindow, EscapeHidesAndReopeningKeepsPageAndPlace) {
    auto form = makeWithPages();
    form->show();
    // Away from the centre, so that a second centring at the next show() would be noticed.
    form->move(300, 200);
    for (int i = 0; i < 4; ++i) {
        tapKey(*form, Qt::Key_Right);
    }
    ASSERT_EQ(form->manualPage(), 5);

    // The press only shows the button as pressed; hiding waits for the release.
    sendKey(*form, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->images().btn_close_up.visible);
    sendKey(*form, QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    // Qt leaves windows without this attribute out when it decides whether the last window has
    // closed and the program should quit.
    EXPECT_FALSE(form->testAttribute(Qt::WA_QuitOnClose));

    form->show();
    EXPECT_EQ(form->manualPage(), 5);
    EXPECT_EQ(form->pos(), QPoint(300, 200));
    // The release must also have restored the raised picture, or the button would look stuck when
    // the manual is opened again.
    EXPECT_TRUE(form->images().btn_close_up.visible);
    EXPECT_EQ(form->images().im_page_top.picture, form->images().im_page[4].picture);
}

TEST_F(ManualWindow, ClickingTheArrowButtonsTurnsPages) {
    auto form = makeWithPages();
    form->show();
    const QPoint right = form->images().btn_right_up.rect.center();
    const QPoint left = form->images().btn_left_up.rect.center();

    click(*form, left);  // hidden on page 1: a press on the page
    EXPECT_EQ(form->manualPage(), 1);
    click(*form, right);
    click(*form, right);
    EXPECT_EQ(form->manualPage(), 3);
    click(*form, left);
    EXPECT_EQ(form->manualPage(), 2);
    // Only the left mouse button works the arrows, so the page stays at 2.
    click(*form, right, Qt::RightButton);
    click(*form, right, Qt::MiddleButton);
    EXPECT_EQ(form->manualPage(), 2);
}

TEST_F(ManualWindow, TheReleaseGoesToThePictureWhereThePressBegan) {
    auto form = makeWithPages();
    form->show();
    const QPoint right = form->images().btn_right_up.rect.center();
    sendMouse(*form, QEvent::MouseButtonPress, right, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(form->images().btn_right_up.visible);
    EXPECT_EQ(form->manualPage(), 1);
    // The release is far from the arrow and the page still turns: the picture pressed first gets
    // the release, wherever the pointer has gone.
    sendMouse(*form, QEvent::MouseButtonRelease, QPoint(200, 100), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form->manualPage(), 2);

    const QPoint close = form->images().btn_close_up.rect.center();
    sendMouse(*form, QEvent::MouseButtonPress, close, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(form->images().btn_close_up.visible);
    EXPECT_TRUE(form->isVisible());
    // This point is even outside the window, to the left of it and below.
    sendMouse(*form, QEvent::MouseButtonRelease, QPoint(-40, 600), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->images().btn_close_up.visible);
    EXPECT_EQ(form->manualPage(), 2);
}

TEST_F(ManualWindow, DraggingThePageMovesTheWindowByThePointersWay) {
    auto form = makeWithPages();
    form->show();
    form->move(100, 100);
    // The expected positions below build on this one, so stop if the move was not carried out.
    ASSERT_EQ(form->pos(), QPoint(100, 100));
    const QPoint grabbed = form->pos() + QPoint(150, 120);

    sendMouseAtScreen(*form, QEvent::MouseButtonPress, grabbed, Qt::LeftButton, Qt::LeftButton);
    sendMouseAtScreen(*form, QEvent::MouseMove, grabbed + QPoint(12, 4), Qt::NoButton,
                      Qt::LeftButton);
    // Both offsets count from the point of the press. The window must end at 100 + 30 and 100 +
    // 10; adding up the two moves would give (142, 114) instead.
    sendMouseAtScreen(*form, QEvent::MouseMove, grabbed + QPoint(30, 10), Qt::NoButton,
                      Qt::LeftButton);
    EXPECT_EQ(form->pos(), QPoint(130, 110));
    sendMouseAtScreen(*form, QEvent::MouseButtonRelease, grabbed + QPoint(30, 10), Qt::LeftButton,
                      Qt::NoButton);
    // With no button held, a move after the release must not drag the window on.
    sendMouseAtScreen(*form, QEvent::MouseMove, grabbed + QPoint(80, 80), Qt::NoButton,
                      Qt::NoButton);
    EXPECT_EQ(form->pos(), QPoint(130, 110));
    EXPECT_EQ(form->manualPage(), 1);
}

TEST_F(ManualWindow, DraggingWithTheRightButtonDoesNothing) {
    auto form = makeWithPages();
    form->show();
    form->move(100, 100);
    const QPoint grabbed = form->pos() + QPoint(150, 120);
    sendMouseAtScreen(*form, QEvent::MouseButtonPress, grabbed, Qt::RightButton, Qt::RightButton);
    sendMouseAtScreen(*form, QEvent::MouseMove, grabbed + QPoint(30, 10), Qt::NoButton,
                      Qt::RightButton);
    sendMouseAtScreen(*form, QEvent::MouseButtonRelease, grabbed + QPoint(30, 10), Qt::RightButton,
                      Qt::NoButton);
    EXPECT_EQ(form->pos(), QPoint(100, 100));
}

// Expected places for one [Manual] section. The buttons keep 4 pixels from their edges: at 600 by
// 400 the right ones start at 600 - 16 - 4 = 580 and the lower ones at 400 - 14 - 4 = 382.
struct GeometryCase {
    const char* name;
    const char* section;
    QSize client;
    QPoint close, left, right;
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class ManualGeometry : public ManualWindow, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(ManualGeometry, ClientSizeAndButtonsFollowTheirEdges) {
    writeConfig(GetParam().section);
    // The window is never shown, so its layout must be complete after construction. No pages are
    // written either: the rectangles depend on the configured size, not on the pictures.
    TManualForm form(dir.path());
    const ManualImages& images = form.images();
    EXPECT_EQ(form.size(), GetParam().client);
    EXPECT_EQ(images.im_page_top.rect, QRect(QPoint(0, 0), GetParam().client));
    EXPECT_EQ(images.sh_page_top, QRect(QPoint(0, 0), GetParam().client));
    EXPECT_EQ(images.im_page[7].rect, QRect(QPoint(0, 0), GetParam().client));
    EXPECT_EQ(images.btn_close_up.rect, QRect(GetParam().close, QSize(16, 14)));
    EXPECT_EQ(images.btn_close_down.rect, images.btn_close_up.rect);
    EXPECT_EQ(images.btn_left_up.rect, QRect(GetParam().left, QSize(16, 14)));
    EXPECT_EQ(images.btn_right_up.rect, QRect(GetParam().right, QSize(16, 14)));
    EXPECT_EQ(images.btn_right_down.rect, images.btn_right_up.rect);
}

// The Hex case covers both notations, $1E0 for 480 and 0x168 for 360, and key names in any letter
// case. In the last case, text that is no number and a negative number both give the default size.
INSTANTIATE_TEST_SUITE_P(
    , ManualGeometry,
    ::testing::Values(GeometryCase{"Defaults", "", {415, 270}, {395, 4}, {4, 252}, {395, 252}},
                      GeometryCase{"Wide",
                                   "ManualWidth=600\nManualHeight=400\n",
                                   {600, 400},
                                   {580, 4},
                                   {4, 382},
                                   {580, 382}},
                      GeometryCase{"Hex",
                                   "manualwidth=$1E0\nMANUALHEIGHT=0x168\n",
                                   {480, 360},
                                   {460, 4},
                                   {4, 342},
                                   {460, 342}},
                      GeometryCase{"Unreadable",
                                   "ManualWidth=wide\nManualHeight=-3\n",
                                   {415, 270},
                                   {395, 4},
                                   {4, 252},
                                   {395, 252}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManualWindow, ButtonPicturesAreDrawnAtTheirPlaces) {
    auto form = makeWithPages();
    form->show();
    const QImage normalClose = manualButtonPicture(ManualButton::Close, false);
    const QImage pressedClose = manualButtonPicture(ManualButton::Close, true);
    const QImage normalRight = manualButtonPicture(ManualButton::Right, false);
    // The grab is converted because QImage's comparison also requires equal formats.
    EXPECT_EQ(
        form->grab().toImage().copy(QRect(395, 4, 16, 14)).convertToFormat(QImage::Format_RGB32),
        normalClose);
    EXPECT_EQ(
        form->grab().toImage().copy(QRect(395, 252, 16, 14)).convertToFormat(QImage::Format_RGB32),
        normalRight);
    // Presses the close button without a key event and leaves it pressed for the next grab.
    form->Inp_esc_down();
    EXPECT_EQ(
        form->grab().toImage().copy(QRect(395, 4, 16, 14)).convertToFormat(QImage::Format_RGB32),
        pressedClose);
    // The left button is hidden on page 1: the page shows there.
    EXPECT_EQ(grabbedAt(*form, 10, 258), pageColour(1).rgb());
}

TEST_F(ManualWindow, AMissingPageShowsARedSquareOverPageOne) {
    writeConfig("ManualDir=" + pagesDir().toUtf8() + "\n");
    for (int n : {1, 2, 4, 5, 6, 7, 8}) {
        writePage(n);
    }
    TManualForm form(dir.path());
    form.show();
    tapKey(form, Qt::Key_Right);
    tapKey(form, Qt::Key_Right);
    ASSERT_EQ(form.manualPage(), 3);
    // The page that cannot be loaded gets a small marker picture, so turning to it still works.
    EXPECT_EQ(form.images().im_page[2].picture.size(), QSize(10, 10));
    EXPECT_EQ(grabbedAt(form, 0, 0), qRgb(0, 0, 0));  // the window's frame
    // The square covers columns and rows 0 to 9, so (9, 5) is on its right edge and (10, 10) is
    // the first point beyond it, where page 1 shows through.
    EXPECT_EQ(grabbedAt(form, 9, 5), qRgb(0, 0, 0));  // the square's outline
    EXPECT_EQ(grabbedAt(form, 5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(grabbedAt(form, 10, 10), pageColour(1).rgb());
    EXPECT_EQ(grabbedAt(form, 200, 130), pageColour(1).rgb());
}

TEST_F(ManualWindow, SmallPagesShowPageOneOrWhiteAroundThem) {
    writeConfig("ManualDir=" + pagesDir().toUtf8() + "\n");
    writePage(2, QSize(100, 80));
    // Page 1 missing: its red square lies on the white background.
    TManualForm form(dir.path());
    form.show();
    EXPECT_EQ(grabbedAt(form, 5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(grabbedAt(form, 200, 130), qRgb(255, 255, 255));
    tapKey(form, Qt::Key_Right);
    EXPECT_EQ(grabbedAt(form, 50, 40), pageColour(2).rgb());
    EXPECT_EQ(grabbedAt(form, 5, 5), pageColour(2).rgb());  // over page 1's square
    // Page 2 covers only columns 0 to 99 and rows 0 to 79, so this point is just below it. With no
    // page 1 to fill the rest, the white background appears.
    EXPECT_EQ(grabbedAt(form, 5, 100), qRgb(255, 255, 255));
    EXPECT_EQ(grabbedAt(form, 200, 130), qRgb(255, 255, 255));
    EXPECT_EQ(grabbedAt(form, 414, 130), qRgb(0, 0, 0));  // the frame's right edge
}

TEST_F(ManualWindow, AnUndecodablePageIsMarkedLikeAMissingOne) {
    auto form = makeWithPages();
    QFile broken(pagesDir() + "4.bmp");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Begins with the two letters of a BMP file, but no valid header follows.
    broken.write("BM this is no bitmap");
    // Closing writes the buffered text to disk before the next window reads the file.
    broken.close();
    // A second window is needed, as the first one loaded its pages before the file was damaged.
    TManualForm reloaded(dir.path());
    EXPECT_EQ(reloaded.images().im_page[3].picture, manualPlaceholderPicture());
    // The next page is still loaded normally, so one bad file does not stop the others.
    EXPECT_EQ(reloaded.images().im_page[4].picture.size(), QSize(415, 270));
}

TEST_F(ManualWindow, BackslashFolderIsReadFromTheWorkingDirectory) {
    QDir(dir.path()).mkpath("Graphics/Manual");
    QImage page(415, 270, QImage::Format_RGB32);
    page.fill(pageColour(6));
    ASSERT_TRUE(page.save(dir.path() + "/Graphics/Manual/6.bmp", "BMP"));
    const QString before = QDir::currentPath();
    // The working directory belongs to the whole process. It is set before the two windows are
    // built and put back before the checks, so the pictures must already have been loaded by the
    // constructors.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    writeConfig("ManualDir=Graphics\\Manual\n");
    TManualForm written(dir.path());
    // Without a ManualDir entry the same page must be found, so the default is the same folder.
    writeConfig("");
    TManualForm byDefault(dir.path());
    QDir::setCurrent(before);

    for (const TManualForm* form : {&written, &byDefault}) {
        // Only page 6 exists there. Finding it shows that the folder was reached, and the marker
        // for page 1 shows that pages are not taken from elsewhere.
        EXPECT_EQ(form->images().im_page[5].picture.pixel(20, 20), pageColour(6).rgb());
        EXPECT_EQ(form->images().im_page[0].picture, manualPlaceholderPicture());
    }
}

}  // namespace
}  // namespace mr
