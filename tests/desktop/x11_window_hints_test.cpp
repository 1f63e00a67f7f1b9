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

// The Motif hints as window managers read them: flags, functions, decorations.
constexpr std::uint32_t kFunctionsGiven = 1, kDecorationsGiven = 2;
constexpr std::uint32_t kResize = 1U << 1, kMove = 1U << 2, kMinimise = 1U << 3,
                        kMaximise = 1U << 4, kClose = 1U << 5;
constexpr std::uint32_t kBorder = 1U << 1, kTitle = 1U << 3, kMenu = 1U << 4;

TEST(X11WindowHints, TitleBarsAskForTheirButtonsOnly) {
    Reader x;
    // Qt's own hints for a title bar without buttons leave the decorations to the window
    // manager, which adds its own; with a close box they add a window menu and resizing.
    QWidget bare(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    bare.winId();
    std::vector<std::uint32_t> hints = x.cardinals(bare, "_MOTIF_WM_HINTS");
    ASSERT_GE(hints.size(), 3U);
    EXPECT_FALSE(hints[0] & kDecorationsGiven);
    QWidget closable(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowCloseButtonHint);
    closable.winId();
    hints = x.cardinals(closable, "_MOTIF_WM_HINTS");
    ASSERT_GE(hints.size(), 3U);
    EXPECT_TRUE(hints[2] & kMenu);

    const struct {
        const char* what;
        QWidget* window;
        TitleButtons buttons;
        std::uint32_t functions;
    } cases[] = {
        {"no buttons", &bare, TitleButtons::None, kMove},
        {"the close box", &closable, TitleButtons::CloseOnly, kMove | kClose},
        // Asked again at a later showing, the other way round.
        {"no buttons over a close box", &closable, TitleButtons::None, kMove},
    };
    for (const auto& c : cases) {
        askTitleButtons(*c.window, c.buttons);
        c.window->show();
        hints = x.cardinals(*c.window, "_MOTIF_WM_HINTS");
        ASSERT_GE(hints.size(), 3U) << c.what;
        EXPECT_EQ(hints[0], kFunctionsGiven | kDecorationsGiven) << c.what;
        EXPECT_EQ(hints[1] & (kResize | kMove | kMinimise | kMaximise | kClose), c.functions)
            << c.what;
        EXPECT_EQ(hints[2], kBorder | kTitle) << c.what << ": no menu, no resize handles";
        c.window->hide();
    }
}

TEST(X11WindowHints, XvfbIsNoXWayland) { EXPECT_FALSE(onXWayland()); }

}  // namespace
}  // namespace mr
