#include "app/main_window.h"

#include "core/settings_names.h"
#include "display/face_view.h"
#include "display/game_menu_overlay.h"
#include "skin/skin_loader.h"
#include "skin/zoom.h"
#include "windows/keys_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QUrl>

namespace mr {

namespace {

const QString kTitle = QStringLiteral("Moon Rambler (Korvex, Playclock) Simulator ");

bool startsDrag(El e) {
    return e == El::im_background || e == El::im_background_screen_top || e == El::btn_set_top;
}

}  // namespace

TForm1::TForm1(Services services, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint),
      m_services(std::move(services)),
      m_folders(m_services.folders ? *m_services.folders
                                   : SkinFolders::forProgram(m_services.programFolder)),
      m_handheld(m_services, m_folders) {
    // The order of building: the handheld (store, device, bindings), then the window's parts on
    // it (face view, menus, zoom, overlay), then the creation steps, which load the skin into
    // them and end with the handheld's own steps and its pads.
    m_faceView = new FaceView(m_handheld.lcd(), this);
    m_faceView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_menu = std::make_unique<ContextMenu>(this, menuCommands());
    m_zoom = std::make_unique<WindowZoom>(*this, m_windowState, *m_faceView, m_handheld.lcd(),
                                          m_handheld.settings(), *m_menu,
                                          [this] { return availableSizeOn(m_monitor); });
    m_gameMenu = new GameMenuOverlay(this, m_handheld.lcd(), m_menu->items(), [this] {
        MenuOpen = false;
        Vid_Display_Game_Menu(MenuOpen);
    });
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The see-through of the key colour is painted, for window systems where a mask is not seen.
    setAttribute(Qt::WA_TranslucentBackground);
    m_monitor = m_windowState.monitor();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::moveOutOfSight() { move(-m_monitor.width(), -m_monitor.height()); }

void TForm1::FormCreate() {
    setWindowTitle(kTitle);
    moveOutOfSight();
    FullscreenMode = m_handheld.settings().readBool(setting::FullscreenMode, true);
    m_menu->pm_10_fullscreen()->setChecked(FullscreenMode);
    m_zoom->readSetting();
    Gfx_Load_Skin();
    MenuOpen = false;
    m_handheld.keys().setHintObserver([](const ButtonHintList&) { QToolTip::hideText(); });
    m_handheld.startUp(*this);
}

void TForm1::Gfx_Load_Skin() {
    SkinRequest request{m_folders.configPath(), FullscreenMode, m_monitor.size(), m_folders};
    request.zoom = m_zoom->setting();
    const SkinOutcome outcome = mr::Gfx_Load_Skin(m_handheld.lcd(), request);
    for (const QString& message : outcome.messages) {
        m_services.showError(message);
    }
    if (!outcome.configFound) {
        m_services.terminate(1);
        return;
    }
    m_skinConfig = outcome.config;
    m_colorKeyOn = outcome.colorKeyOn;
    m_colorKey = outcome.colorKey;
    m_faceView->setWindowColor(outcome.windowColor);
    m_zoom->applySkin(outcome, FullscreenMode);
    updateWindowMask();
}

void TForm1::updateWindowMask() { m_faceView->setColorKey(m_colorKeyOn, m_colorKey); }

void TForm1::centreOnScreen() { m_windowState.present(FullscreenMode, m_monitor); }

void TForm1::startDevice() {
    // The splash window has been in front all along; once Play has run nothing brings it back.
    SplashPending = false;
    centreOnScreen();
    m_handheld.startDevice();
}

void TForm1::pm_10_fullscreenClick() {
    FullscreenMode = !FullscreenMode;
    m_menu->pm_10_fullscreen()->setChecked(FullscreenMode);
    if (MenuOpen) {
        MenuOpen = false;
        Vid_Display_Game_Menu(MenuOpen);
    }
    m_handheld.settings().writeBool(setting::FullscreenMode, FullscreenMode);
    // A shown window is rebuilt where it is, in one event, so nothing of it is seen half-built;
    // moving it away first would only let a window manager clamp it or change its monitor.
    if (m_windowState.shown()) {
        m_monitor = m_windowState.monitor();
        m_windowState.leaveForSwitch(FullscreenMode);
    } else {
        moveOutOfSight();
    }
    Gfx_Load_Skin();
    centreOnScreen();
}

bool TForm1::elementAt(const LcdModel& lcd, QPoint point, El& element) {
    return mr::elementAt(lcd, FaceScale(), point, element);
}

bool TForm1::elementUnder(QPointF point, El& element) const {
    return mr::elementAt(m_handheld.lcd(), m_faceView->scale(), point, element);
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // The menu takes the mouse, so the left button's release would never reach a drawn
        // button it holds: that button gets its one release now.
        m_handheld.mouse().mouseUp(Qt::LeftButton);
        m_menuSymbolPressed = false;
        m_dragging = false;
        pm_0_menuPopup();
        m_menu->pm_0_menu().popup(event->globalPosition().toPoint());
        return;
    }
    El element{};
    if (!elementUnder(event->position(), element)) {
        return;
    }
    if (m_handheld.mouse().mouseDown(element, event->button())) {
        return;
    }
    if (element == El::btn_game_menu_top && event->button() == Qt::LeftButton) {
        m_menuSymbolPressed = true;
        return;
    }
    if (startsDrag(element) && !FullscreenMode && event->button() == Qt::LeftButton) {
        if (m_windowState.startSystemMove()) {
            return;
        }
        m_dragging = true;
        m_dragGrab = event->globalPosition().toPoint() - pos();
    }
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    updateCursor(event->position().toPoint());
    if (!m_dragging || FullscreenMode || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    // From the pointer's place on the desktop: its place in the window counts from where the
    // window system had the window when the motion happened, which a motion queued behind the
    // last move gives from before it, so the window would run one step ahead.
    move(event->globalPosition().toPoint() - m_dragGrab);
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
    m_handheld.mouse().mouseUp(event->button());
    if (m_menuSymbolPressed && event->button() == Qt::LeftButton) {
        m_menuSymbolPressed = false;
        El element{};
        if (elementUnder(event->position(), element) && element == El::btn_game_menu_top) {
            btn_game_menu_topClick();
        }
    }
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
    }
}

void TForm1::updateCursor(QPoint point) {
    El element{};
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (elementUnder(point, element)) {
        shape = element == El::btn_game_menu_top ? Qt::PointingHandCursor : hotspotCursor(element);
    }
    if (cursor().shape() != shape) {
        setCursor(shape);
    }
}

void TForm1::keyPressEvent(QKeyEvent* event) { handleKey(event); }

void TForm1::keyReleaseEvent(QKeyEvent* event) { handleKey(event); }

void TForm1::handleKey(QKeyEvent* event) {
    // Shortcuts act on their press; a release goes on to the reader, which pairs it with
    // whatever press it had.
    if (std::optional<SizeStep> step; m_sizeKeys.take(*event, step)) {
        if (step) {
            m_zoom->step(*step);
        }
        return;
    }
    if (event->type() == QEvent::KeyPress && isMenuShortcut(*event)) {
        m_menu->runShortcut(event->key());
        return;
    }
    KeyStroke stroke;
    if (!m_keyReader.read(*event, stroke)) {
        return;
    }
    if (stroke.down) {
        m_handheld.keyboard().FormKeyDown(stroke.code);
    } else {
        m_handheld.keyboard().FormKeyUp(stroke.code);
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_faceView->setGeometry(rect());
    // Full screen is laid out for the size the window really has there, whatever size the
    // platform reported for the monitor.
    if (FullscreenMode && m_windowState.fullScreenShown() && size() != m_monitor.size()) {
        m_monitor.setSize(size());
        Gfx_Load_Skin();
    }
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        El element{};
        const ButtonHint* hint = nullptr;
        if (elementUnder(help->pos(), element)) {
            for (const ButtonHint& h : m_handheld.keys().hints()) {
                if (h.hotspot == element) {
                    hint = &h;
                }
            }
        }
        if (hint) {
            QToolTip::showText(help->globalPos(), QString::fromStdString(hint->text), this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    // A key that the window gives no other use, Tab included, goes to the device.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void TForm1::pm_0_menuPopup() {
    const bool splashDefault = m_side.splashChecked ? m_side.splashChecked() : true;
    m_menu->pm_11_splashscreen()->setChecked(
        m_handheld.settings().readBool(setting::SplashScreen, splashDefault));
    if (FullscreenMode && MenuOpen) {
        MenuOpen = false;
        Vid_Display_Game_Menu(MenuOpen);
    }
}

void TForm1::btn_game_menu_topClick() {
    MenuOpen = !MenuOpen;
    Vid_Display_Game_Menu(MenuOpen);
}

void TForm1::Vid_Display_Game_Menu(bool shown) { m_gameMenu->Vid_Display_Game_Menu(shown); }

MenuCommands TForm1::menuCommands() {
    MenuCommands c;
    c.pm_1_aboutClick = [this] { showSideWindow(m_side.about); };
    c.pm_2_readmeClick = [this] {
        openLocalFile(m_folders.shippedFile(QStringLiteral("Readme.txt")));
    };
    c.pm_3_whatsnewClick = [this] {
        openLocalFile(m_folders.shippedFile(QStringLiteral("Whatsnew.txt")));
    };
    c.pm_4_manualClick = [this] { showSideWindow(m_side.manual); };
    // The file the skin is read from, so that an edit shows at the next load; a read-only
    // program folder gets the user's own copy first.
    c.pm_6_configClick = [this] { openLocalFile(m_folders.prepareConfigForEditing()); };
    c.pm_7_keysClick = [this] {
        if (m_side.keys) {
            m_side.keys->openDialog();
        }
    };
    c.pm_8_hiscoreClick = [this] {
        m_handheld.resetHiScores();
        QApplication::beep();
    };
    c.pm_10_fullscreenClick = [this] { pm_10_fullscreenClick(); };
    c.pm_11_splashscreenClick = [this] {
        // The action has already toggled its own check mark.
        m_handheld.settings().writeBool(setting::SplashScreen,
                                        m_menu->pm_11_splashscreen()->isChecked());
    };
    c.pm_14_exitClick = [this] { endApplication(); };
    return c;
}

void TForm1::openLocalFile(const QString& path) {
    // Handed to the desktop's opener as a file URL; a missing file changes nothing.
    const QFileInfo file(QDir::current().absoluteFilePath(path));
    if (file.isFile()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
    }
}

void TForm1::showSideWindow(QWidget* window) {
    if (!window) {
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

bool TForm1::startSound(std::string_view driverEntry) {
    // After the close steps the program is ending; nothing may start again.
    if (m_closed) {
        return false;
    }
    return m_handheld.sound().Snd_Start(driverEntry);
}

void TForm1::setSplashMenuChecked(bool checked) {
    m_menu->pm_11_splashscreen()->setChecked(checked);
}

void TForm1::endApplication() { m_services.terminate(0); }

void TForm1::FormActivate() {
    if (SplashPending) {
        SplashPending = false;
        emit splashWanted();
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    if (m_closed) {
        return;
    }
    m_closed = true;
    FormClose();
    // The main window's close ends the program, whatever other window is still up: the splash
    // window must not keep a process alive whose device can no longer be seen.
    m_services.terminate(0);
}

void TForm1::FormClose() { m_handheld.release(); }

}  // namespace mr
