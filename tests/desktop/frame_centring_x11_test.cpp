// Centring by the frame on a real X server, with this test in the window manager's place: it
// announces the frame (_NET_FRAME_EXTENTS) only after the window is up and exposed, as a slow
// manager does, and moves the window as a user's drag would. Waits are on the X server's
// answers, with a generous limit; nothing waits on a clock of the program's.
#include "desktop/frame_centring.h"

#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMoveEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <memory>

namespace mr {
namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The test's own connection, standing in for the window manager.
class Manager {
  public:
    Manager() : m_c(xcb_connect(nullptr, nullptr)) {
        m_extents = atom("_NET_FRAME_EXTENTS");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~Manager() { xcb_disconnect(m_c); }
    bool connected() const { return xcb_connection_has_error(m_c) == 0; }

    // A manager that says it announces frames, as Qt asks at its start.
    void supportFrameExtents() {
        const xcb_atom_t supported = atom("_NET_SUPPORTED");
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, supported, XCB_ATOM_ATOM, 32, 1,
                            &m_extents);
        sync();
    }
    void announce(xcb_window_t w, const QMargins& m) {
        // left, right, top, bottom
        const uint32_t v[] = {uint32_t(m.left()), uint32_t(m.right()), uint32_t(m.top()),
                              uint32_t(m.bottom())};
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, m_extents, XCB_ATOM_CARDINAL, 32, 4, v);
        sync();
    }
    void move(xcb_window_t w, QPoint to) {
        const int32_t v[] = {to.x(), to.y()};
        xcb_configure_window(m_c, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, v);
        sync();
    }
    QPoint clientTopLeft(xcb_window_t w) {
        const Reply<xcb_translate_coordinates_reply_t> r(
            xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, w, m_root, 0, 0),
                                            nullptr),
            &std::free);
        return r ? QPoint(r->dst_x, r->dst_y) : QPoint(-1, -1);
    }

  private:
    xcb_atom_t atom(const char* name) {
        const Reply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(strlen(name)), name),
                                  nullptr),
            &std::free);
        return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    void sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    xcb_connection_t* m_c;
    xcb_window_t m_root = 0;
    xcb_atom_t m_extents = XCB_ATOM_NONE;
};

Manager* manager = nullptr;

// Everything the program asked of the server so far has been done.
void syncProgram() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Runs the program's events until done() holds; false after a generous limit.
bool runUntil(const std::function<bool()>& done) {
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > 20000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        syncProgram();
    }
    return true;
}

// The last place the window heard it was moved to.
class Moves final : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move) {
            last = static_cast<QMoveEvent*>(event)->pos();
        }
        return QObject::eventFilter(watched, event);
    }
    QPoint last{-1, -1};
};

class FrameCentringOnX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        dialog.setFixedSize(448, 195);
        dialog.winId();
        dialog.windowHandle()->installEventFilter(&moves);
    }
    xcb_window_t id() const { return xcb_window_t(dialog.windowHandle()->winId()); }
    void open() {
        centring->centreOn(dialog.screen()->geometry());
        dialog.show();
        ASSERT_TRUE(runUntil([this] { return dialog.windowHandle()->isExposed(); }));
    }
    // The dialog's client area stands at `at`, as the server has it.
    bool standsAt(QPoint at) {
        return runUntil([&] { return manager->clientTopLeft(id()) == at; });
    }

    Moves moves;
    QWidget dialog;
    FrameCentring* centring = new FrameCentring(&dialog);
};

// 1280 x 800 screen, 448 x 195 dialog: (1280 - 448) div 2 = 416, (800 - 195) div 2 = 302;
// with a title bar of 20 and borders of 1 the frame is 450 x 216 at (415, 292).
const QMargins kTitleBar{1, 20, 1, 1};

TEST_F(FrameCentringOnX11, AFrameAnnouncedAfterTheWindowIsUpPlacesItAgain) {
    open();
    ASSERT_TRUE(standsAt({416, 302})) << "no frame yet: centred by its client area";
    manager->announce(id(), kTitleBar);
    EXPECT_TRUE(standsAt({416, 312}))
        << "at " << manager->clientTopLeft(id()).x() << ", " << manager->clientTopLeft(id()).y();
}

TEST_F(FrameCentringOnX11, ADialogMovedOnceItStandsByItsFrameStaysWhereItWasPut) {
    open();
    manager->announce(id(), kTitleBar);
    ASSERT_TRUE(standsAt({416, 312}));
    // The dialog has heard that it stands there (a user's drag comes well after that).
    ASSERT_TRUE(runUntil([this] { return moves.last == QPoint(416, 312); }));
    // The user drags it by its title bar, then the manager's theme changes its frame.
    manager->move(id(), {100, 100});
    ASSERT_TRUE(runUntil([this] { return moves.last == QPoint(100, 100); }));
    const QMargins thicker{2, 30, 2, 2};
    manager->announce(id(), thicker);
    ASSERT_TRUE(
        runUntil([this, thicker] { return dialog.windowHandle()->frameMargins() == thicker; }));
    QCoreApplication::processEvents();
    syncProgram();
    EXPECT_EQ(manager->clientTopLeft(id()), QPoint(100, 100));
    // At the next opening it is centred again, by the frame known by then.
    dialog.hide();
    open();
    // (1280 - 452) div 2 + 2 = 416, (800 - 227) div 2 + 30 = 316
    EXPECT_TRUE(standsAt({416, 316}));
}

TEST(FrameCentringOnX11Unmade, AWindowCentredBeforeItIsMadeIsMadeThereAndFollowsItsFrame) {
    QWidget window;
    window.setFixedSize(448, 195);
    auto* centring = new FrameCentring(&window);
    centring->centreOn(window.screen()->geometry());
    window.show();
    ASSERT_TRUE(runUntil([&] { return window.windowHandle()->isExposed(); }));
    const auto id = xcb_window_t(window.windowHandle()->winId());
    ASSERT_TRUE(runUntil([&] { return manager->clientTopLeft(id) == QPoint(416, 302); }));
    EXPECT_EQ(window.windowHandle()->position(), QPoint(416, 302));
    // The frame is heard of although the window was made only as it was shown.
    manager->announce(id, kTitleBar);
    EXPECT_TRUE(runUntil([&] { return manager->clientTopLeft(id) == QPoint(416, 312); }))
        << "at " << manager->clientTopLeft(id).x() << ", " << manager->clientTopLeft(id).y();
}

}  // namespace
}  // namespace mr

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    mr::Manager manager;
    if (!manager.connected()) {
        std::fprintf(stderr, "no X server: run on one of its own (tests/support/on_xvfb.sh)\n");
        return 1;
    }
    manager.supportFrameExtents();
    mr::manager = &manager;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
