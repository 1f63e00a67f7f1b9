#pragma once
// TForm1, the main window: a frameless window showing the handheld's face. It holds the handheld
// (device, LCD model, timers, seams, sound, settings, keys), builds itself in the creation steps
// of FormCreate, and routes keys, clicks and drags onto the device.

#include "app/context_menu.h"
#include "app/handheld.h"
#include "app/window_zoom.h"
#include "desktop/window_state.h"
#include "input/key_codes.h"
#include "input/size_keys.h"
#include "skin/ini_file.h"
#include "skin/skin_folders.h"
#include "windows/splash_host.h"

#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace mr {

class FaceView;
class GameMenuOverlay;
class TKeysForm;

class TForm1 final : public QWidget, public SplashHost {
    Q_OBJECT
  public:
    // The handheld's services (messages, the end request, the store, fakes for tests) and where
    // the program's files are.
    struct Services : Handheld::Services {
        // The folder of the executable, which holds Config.ini, the pictures and the sounds.
        QString programFolder;
        // Where the skin and the shipped files are found; unset, SkinFolders::forProgram of the
        // program folder.
        std::optional<SkinFolders> folders;
    };

    explicit TForm1(Services services, QWidget* parent = nullptr);
    ~TForm1() override;

    // The side windows, created after the main window; the menu's commands show them.
    struct SideWindows {
        QWidget* about = nullptr;
        TKeysForm* keys = nullptr;
        QWidget* manual = nullptr;
        // The state of the splash window's check box, the default of SplashScreen.
        std::function<bool()> splashChecked;
    };
    void setSideWindows(const SideWindows& windows) { m_side = windows; }

    // SplashHost: what the splash window's Play step and Escape ask of the main window.
    bool startSound(std::string_view driverEntry) override;
    void setSplashMenuChecked(bool checked) override;
    // The display half of the Play step: centre the window, mode 0.
    void startDevice() override;
    void clearSplashPending() override { SplashPending = false; }
    void endApplication() override;
    // A close request that reached the splash window: the same as one to this window.
    void closeMainWindow() override { close(); }
    // Centres the window on its monitor by its frame, or covers the monitor in full screen; the
    // first call shows the window.
    void centreOnScreen();
    // The monitor the window is on now, with its position (before Play, the one it will first
    // stand on); the presentation is built for the one it was on at the last switch.
    QRect monitor() const override { return m_windowState.monitor(); }
    void pm_10_fullscreenClick();
    // Runs the skin loader and applies what it asks of the window.
    void Gfx_Load_Skin();

    Handheld& handheld() { return m_handheld; }
    Device& device() { return m_handheld.device(); }
    LcdModel& lcd() { return m_handheld.lcd(); }
    SettingsStore& settings() { return m_handheld.settings(); }
    const SkinFolders& skinFolders() const { return m_folders; }
    // The skin's Config.ini as the last load read it.
    const IniFile& skinConfig() const { return m_skinConfig; }
    FaceView& faceView() { return *m_faceView; }
    KeyConfig& keys() { return m_handheld.keys(); }
    KeyboardInput& keyboard() { return m_handheld.keyboard(); }
    ContextMenu& contextMenu() { return *m_menu; }
    WindowZoom& zoom() { return *m_zoom; }
    PadInput& pads() { return m_handheld.pads(); }

    // The right-click menu is about to open.
    void pm_0_menuPopup();
    // The menu symbol of full screen opens or closes the in-game menu.
    void btn_game_menu_topClick();
    void Vid_Display_Game_Menu(bool shown);
    GameMenuOverlay& gameMenu() { return *m_gameMenu; }
    sound::SoundOutput& sound() { return m_handheld.sound(); }

    bool FullscreenMode = true;
    bool MenuOpen = false;
    // Set before any window exists; the first activation or the splash's own start clears it.
    bool SplashPending = true;

    // The element that receives a mouse event at a point of the client area: the topmost visible
    // element whose rectangle holds it.
    static bool elementAt(const LcdModel& lcd, QPoint point, El& element);

  signals:
    // The first activation while the splash window is pending.
    void splashWanted();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void FormCreate();
    void FormActivate();
    void FormClose();
    // The element under a point of the window, as the face is drawn now.
    bool elementUnder(QPointF point, El& element) const;
    void moveOutOfSight();
    void updateWindowMask();
    MenuCommands menuCommands();
    void openLocalFile(const QString& path);
    void showSideWindow(QWidget* window);
    void handleKey(QKeyEvent* event);
    void updateCursor(QPoint point);

    Services m_services;
    SkinFolders m_folders;
    // Before the window's own parts, which draw and zoom its LCD model and store in its settings.
    Handheld m_handheld;
    KeyCodeReader m_keyReader;
    FaceView* m_faceView = nullptr;
    std::unique_ptr<ContextMenu> m_menu;
    std::unique_ptr<WindowZoom> m_zoom;
    SizeKeys m_sizeKeys{m_handheld.keys()};
    GameMenuOverlay* m_gameMenu = nullptr;
    bool m_menuSymbolPressed = false;
    SideWindows m_side;
    // The close steps have run and the end of the program is requested.
    bool m_closed = false;

    WindowState m_windowState{*this};
    QRect m_monitor;
    IniFile m_skinConfig;
    bool m_colorKeyOn = false;
    QColor m_colorKey;
    // Dragging the window by the face.
    bool m_dragging = false;
    // The pointer's place on the desktop less the window's, when the drag began.
    QPoint m_dragGrab;
};

}  // namespace mr
