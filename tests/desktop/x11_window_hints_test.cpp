// The X11 hints the program adds to Qt's, read back off a real X server through a connection of
// the test's own, as a window manager reads them.
#include "desktop/x11_window_hints.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QMenu>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mr {
namespace {

class Reader {
  public:
    Reader() : m_c(xcb_connect(nullptr, nullptr)) {}
    ~Reader() { xcb_disconnect(m_c); }

    xcb_atom_t atom(const char* name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, std::strlen(name), name), nullptr),
            &std::free);
        return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    // The property's 8- or 32-bit items as bytes, or nullopt when the window has none.
    std::optional<std::string> text(QWidget& w, const char* name) {
        auto r = property(w, name);
        if (!r) {
            return std::nullopt;
        }
        return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                           static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
    }
    std::vector<std::uint32_t> cardinals(QWidget& w, const char* name) {
        auto r = property(w, name);
        if (!r || r->format != 32) {
            return {};
        }
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
        return {v, v + xcb_get_property_value_length(r.get()) / 4};
    }

  private:
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(QWidget& w,
                                                                             const char* name) {
        QApplication::sync();
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
            xcb_get_property_reply(m_c,
                                   xcb_get_property(m_c, 0, static_cast<xcb_window_t>(w.winId()),
                                                    atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                                   nullptr),
            &std::free);
        if (r && r->type == XCB_ATOM_NONE) {
            r.reset();
        }
        return r;
    }

    xcb_connection_t* m_c;
};

TEST(X11WindowHints, EveryWindowNamesTheDesktopEntryMenusDoNot) {
    nameDesktopEntryOnX11Windows("org.example.test");
    Reader x;
    QWidget window;
    window.winId();
    QWidget dialog(&window, Qt::Dialog);
    dialog.winId();
    for (QWidget* w : {&window, &dialog}) {
        EXPECT_EQ(x.text(*w, "_KDE_NET_WM_DESKTOP_FILE"), "org.example.test");
        EXPECT_EQ(x.text(*w, "_GTK_APPLICATION_ID"), "org.example.test");
    }
    QMenu menu;
    menu.winId();
    EXPECT_EQ(x.text(menu, "_GTK_APPLICATION_ID"), std::nullopt);

    // A native window made anew for the same widget is named again.
    window.windowHandle()->destroy();
    window.winId();
    EXPECT_EQ(x.text(window, "_KDE_NET_WM_DESKTOP_FILE"), "org.example.test");
}

TEST(X11WindowHints, ATitleBarWithoutButtonsMayStillBeClosed) {
    constexpr std::uint32_t functionsGiven = 1, resize = 1U << 1, move = 1U << 2, close = 1U << 5;
    Reader x;
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window.winId();
    // Qt's own hints for such a title bar: moving and resizing only.
    std::vector<std::uint32_t> hints = x.cardinals(window, "_MOTIF_WM_HINTS");
    ASSERT_GE(hints.size(), 3U);
    ASSERT_TRUE(hints[0] & functionsGiven);
    EXPECT_FALSE(hints[1] & close);

    allowCloseWithoutButtons(window);
    window.show();
    hints = x.cardinals(window, "_MOTIF_WM_HINTS");
    ASSERT_GE(hints.size(), 3U);
    EXPECT_TRUE(hints[0] & functionsGiven);
    EXPECT_EQ(hints[1] & (move | close | resize), move | close) << "moved and closed, not resized";
    EXPECT_NE(hints[2], 0U) << "a border and a title";
}

TEST(X11WindowHints, XvfbIsNoXWayland) { EXPECT_FALSE(onXWayland()); }

}  // namespace
}  // namespace mr
