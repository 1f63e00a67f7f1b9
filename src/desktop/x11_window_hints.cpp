/*
 * Writes window manager properties over Qt's own xcb connection and detects XWayland by its screen
 * names. The desktop entry is set by a filter on the application object, which stamps each
 * top-level window as its native surface appears; the Motif hints are set on request, for one
 * window. Both get their atoms through internAtoms, and without an X11 connection every entry
 * point returns having done nothing.
 */
#include "desktop/x11_window_hints.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace mr {

namespace {

// Null without an application object or on a platform other than X11; callers take null as the
// sign to do nothing.
xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The atoms of names, asked for together: one round trip to the X server for all.
template <std::size_t N>
std::array<xcb_atom_t, N> internAtoms(xcb_connection_t* c,
                                      const std::array<const char*, N>& names) {
    // All requests are sent before the first reply is awaited; asking and waiting in one loop
    // would cost a round trip per name.
    std::array<xcb_intern_atom_cookie_t, N> cookies{};
    for (std::size_t i = 0; i < N; ++i) {
        // The 0 has the server create a name it does not know yet, so XCB_ATOM_NONE below stands
        // for a failed request.
        cookies[i] = xcb_intern_atom(c, 0, std::strlen(names[i]), names[i]);
    }
    std::array<xcb_atom_t, N> atoms{};
    for (std::size_t i = 0; i < N; ++i) {
        // xcb hands over replies allocated with malloc, so they are released with free; a failed
        // request gives a null reply.
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, cookies[i], nullptr), &std::free);
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
}

class DesktopEntryNamer final : public QObject {
  public:
    DesktopEntryNamer(xcb_connection_t* c, QByteArray entry)
        : QObject(qGuiApp),
          m_c(c),
          m_entry(std::move(entry)),
          m_atoms(internAtoms<3>(
              c, {"_KDE_NET_WM_DESKTOP_FILE", "_GTK_APPLICATION_ID", "UTF8_STRING"})) {
        qGuiApp->installEventFilter(this);
    }

    // An application-wide filter sees the events of every object, hence the isWindowType() test
    // before the cast. A window whose native surface is made anew sends SurfaceCreated again and
    // so is named again. Returning false lets the event travel on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated &&
            watched->isWindowType()) {
            name(*static_cast<QWindow*>(watched));
        }
        return false;
    }

  private:
    void name(QWindow& window) {
        // Menus and tool tips are no windows of their own for a task bar.
        const Qt::WindowType type = window.type();
        if (window.parent() || type == Qt::Popup || type == Qt::ToolTip) {
            return;
        }
        const auto id = static_cast<xcb_window_t>(window.winId());
        const xcb_atom_t utf8 = m_atoms[2];
        for (const xcb_atom_t property : {m_atoms[0], m_atoms[1]}) {
            if (property != XCB_ATOM_NONE) {
                // Format 8 makes the length a count of bytes, without a terminating zero.
                xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, id, property, utf8, 8,
                                    static_cast<std::uint32_t>(m_entry.size()),
                                    m_entry.constData());
            }
        }
    }

    xcb_connection_t* m_c;
    const QByteArray m_entry;
    const std::array<xcb_atom_t, 3> m_atoms;  // the two properties and their type
};

// The Motif window manager hints, as window managers read _MOTIF_WM_HINTS.
struct MotifHints {
    // Tells which of the fields below count; inputMode and status stay 0 with no bit set for them
    // here.
    std::uint32_t flags;
    std::uint32_t functions;
    std::uint32_t decorations;
    std::int32_t inputMode;
    std::uint32_t status;
};
constexpr std::uint32_t kHintsFunctions = 1U << 0;
constexpr std::uint32_t kHintsDecorations = 1U << 1;
constexpr std::uint32_t kFunctionMove = 1U << 2;
constexpr std::uint32_t kFunctionClose = 1U << 5;
constexpr std::uint32_t kDecorationBorder = 1U << 1;
constexpr std::uint32_t kDecorationTitle = 1U << 3;

}  // namespace

void nameDesktopEntryOnX11Windows(const QByteArray& desktopEntry) {
    if (xcb_connection_t* c = x11Connection()) {
        // Owned by qGuiApp, its parent, so no pointer is kept. Windows whose surface already
        // exists are not named, as only SurfaceCreated triggers it.
        new DesktopEntryNamer(c, desktopEntry);
    }
}

void askTitleButtons(QWidget& window, TitleButtons buttons) {
    xcb_connection_t* c = x11Connection();
    if (!c) {
        return;
    }
    // Asked for once and kept for the life of the process, a failure included. The initialiser
    // uses c, so the null test has to come first.
    static const xcb_atom_t motif = internAtoms<1>(c, {"_MOTIF_WM_HINTS"})[0];
    if (motif == XCB_ATOM_NONE) {
        return;
    }
    // A border and a title and nothing more (no window menu, no resize handles): the title bar's
    // buttons come from the functions allowed.
    const std::uint32_t functions =
        kFunctionMove | (buttons == TitleButtons::CloseOnly ? kFunctionClose : 0U);
    // CloseOnly gives functions 4 + 32 = 36, None gives 4; the decorations are 2 + 8 = 10 either
    // way.
    const MotifHints hints{kHintsFunctions | kHintsDecorations, functions,
                           kDecorationBorder | kDecorationTitle, 0, 0};
    // Format 32 counts items, not bytes: 20 / 4 = 5. winId() creates the native window if there is
    // none yet. Sharing Qt's connection keeps the order, so the hints reach the server ahead of a
    // map request Qt sends later.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), motif,
                        motif, 32, sizeof(hints) / 4, &hints);
}

bool onXWayland() {
    if (!x11Connection()) {
        return false;
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->name().startsWith(QStringLiteral("XWAYLAND"))) {
            return true;
        }
    }
    return false;
}

}  // namespace mr
