#pragma once
// pm_0_menu, the main window's only menu: thirteen items (three separators) with their captions,
// shortcuts shown, two check marks and "About..." as the bold default item. The commands are
// given to it, so the same items serve the right-click menu, the shortcuts and the in-game menu.

#include <QAction>
#include <QMenu>
#include <array>
#include <functional>

namespace mr {

struct MenuCommands {
    std::function<void()> pm_1_aboutClick;
    std::function<void()> pm_2_readmeClick;
    std::function<void()> pm_3_whatsnewClick;
    std::function<void()> pm_4_manualClick;
    std::function<void()> pm_6_configClick;
    std::function<void()> pm_7_keysClick;
    std::function<void()> pm_8_hiscoreClick;
    std::function<void()> pm_10_fullscreenClick;
    std::function<void()> pm_11_splashscreenClick;
    std::function<void()> pm_14_exitClick;
};

class ContextMenu final {
  public:
    ContextMenu(QWidget* parent, MenuCommands commands);

    QMenu& pm_0_menu() { return *m_menu; }

    // The thirteen items in menu order, separators included (GameMenuItems).
    const std::array<QAction*, 13>& items() const { return m_items; }

    QAction* pm_1_about() const { return m_items[0]; }
    QAction* pm_10_fullscreen() const { return m_items[9]; }
    QAction* pm_11_splashscreen() const { return m_items[10]; }

    // Runs the command whose shortcut this Qt key is (F1-F4, F12, Escape); false when the key is
    // no shortcut. The caller has already checked that no modifier is held.
    bool runShortcut(int key);

  private:
    QMenu* m_menu;
    std::array<QAction*, 13> m_items{};
};

}  // namespace mr
