#pragma once
// The in-game menu of full screen: thirteen text rows over the face, one per item of the
// context menu, on the built-in translucent panel. A row's click runs its item's command, and
// the release of the left button on it closes the overlay. The device runs on underneath.

#include "core/lcd/lcd_model.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

namespace mr {

inline constexpr int kGameMenuRows = 13;
inline constexpr int kGameMenuRowHeight = 32;
inline constexpr int kGameMenuWidth = 256;

// One row: white Arial text in a 16-pixel cell on a transparent background that turns black under
// the pointer.
class GameMenuRow final : public QLabel {
    Q_OBJECT
  public:
    GameMenuRow(QAction* item, QWidget* window, int row);

    bool isSeparatorRow() const { return m_item == nullptr; }
    bool highlighted() const { return m_highlighted; }

    void la_menu_itemMouseEnter();
    void la_menu_itemMouseLeave();

  signals:
    // The left button was released on this row, after its command ran.
    void la_menu_itemMouseUp();

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void setHighlighted(bool on);

    QPointer<QAction> m_item;
    bool m_highlighted = false;
    bool m_pressed = false;
};

class GameMenuOverlay final : public QObject {
    Q_OBJECT
  public:
    // items are the thirteen items of the context menu in menu order (a separator is an action
    // whose isSeparator() is true). closed is called when a row's release closes the overlay.
    GameMenuOverlay(QWidget* window, LcdModel& lcd, std::array<QAction*, kGameMenuRows> items,
                    std::function<void()> closedByRow);

    // Builds the rows (shown) or removes them, and sizes the panel to match.
    void Vid_Display_Game_Menu(bool shown);

    bool isOpen() const { return m_open; }
    GameMenuRow* row(int i) const { return m_rows[static_cast<std::size_t>(i - 1)]; }

  private:
    QWidget* m_window;
    LcdModel& m_lcd;
    std::array<QAction*, kGameMenuRows> m_items;
    std::function<void()> m_closedByRow;
    std::array<QPointer<GameMenuRow>, kGameMenuRows> m_rows{};
    bool m_open = false;
};

}  // namespace mr
