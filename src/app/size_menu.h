#pragma once
// The context menu's "Size" submenu, after "Display in fullscreen mode": normal size, 2x, 3x, 4x
// and fit to screen, the current setting checked. Beside the items it shows the size shortcuts
// where they lead from the zoom shown now; the keys themselves are read by the window. Sizes past
// what the skin leaves room for are not offered.

#include "skin/zoom.h"

#include <QAction>
#include <QMenu>
#include <array>
#include <functional>

namespace mr {

class SizeMenu final {
  public:
    // Inserts the submenu into menu before the item before; choose gets the setting picked
    // (1..4, 0 for fit).
    SizeMenu(QMenu& menu, QAction* before, std::function<void(int setting)> choose);

    // The setting to check and the zoom shown now (the shortcuts lead from it); only the sizes
    // up to largest show (the setting past it leaves the size shown checked).
    void show(int setting, int shownZoom, int largest = kNoZoomLimit);

    QMenu& menu() const { return *m_menu; }
    // The five items in menu order: 1x, 2x, 3x, 4x, fit.
    const std::array<QAction*, 5>& items() const { return m_items; }

  private:
    QMenu* m_menu;
    std::array<QAction*, 5> m_items{};
};

}  // namespace mr
