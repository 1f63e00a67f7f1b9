#include "display/game_menu_overlay.h"

#include "display/font_cell.h"

#include <QEnterEvent>
#include <QMouseEvent>

namespace mr {

namespace {

QString rowText(const QAction* item) {
    QString text = QStringLiteral("   ") + item->text();
    if (item->isChecked()) {
        text += QStringLiteral(" [V]");
    }
    return text;
}

}  // namespace

GameMenuRow::GameMenuRow(QAction* item, QWidget* window, int row)
    : QLabel(window), m_item(item && !item->isSeparator() ? item : nullptr) {
    setGeometry(0, kGameMenuRowHeight * row, kGameMenuWidth, kGameMenuRowHeight);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    if (m_item) {
        // Arial in a 16-pixel cell, as the menu's rows are measured.
        setFont(fontWithCellHeight(QStringLiteral("Arial"), 16));
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::Window, Qt::black);
        setPalette(palette);
        setText(rowText(m_item));
        setCursor(Qt::PointingHandCursor);
        setEnabled(m_item->isEnabled());
    } else {
        // Set here, or a separator shows whatever cursor the window under it last had.
        setCursor(Qt::ArrowCursor);
    }
}

void GameMenuRow::setHighlighted(bool on) {
    if (m_highlighted == on) {
        return;
    }
    m_highlighted = on;
    setAutoFillBackground(on);
    setAttribute(Qt::WA_TranslucentBackground, !on);
    update();
}

void GameMenuRow::la_menu_itemMouseEnter() { setHighlighted(true); }
void GameMenuRow::la_menu_itemMouseLeave() { setHighlighted(false); }

void GameMenuRow::enterEvent(QEnterEvent* event) {
    if (m_item && isEnabled()) {
        la_menu_itemMouseEnter();
    }
    QLabel::enterEvent(event);
}

void GameMenuRow::leaveEvent(QEvent* event) {
    if (m_item && isEnabled()) {
        la_menu_itemMouseLeave();
    }
    QLabel::leaveEvent(event);
}

void GameMenuRow::mousePressEvent(QMouseEvent* event) {
    // Other buttons go on to the window (the right one opens the context menu there).
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void GameMenuRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    if (!m_item || !isEnabled()) {
        return;
    }
    // A click is a release over the row that was pressed: the command runs first, then the
    // release closes the overlay (unless the command already did).
    if (rect().contains(event->position().toPoint())) {
        m_item->trigger();
    }
    emit la_menu_itemMouseUp();
}

GameMenuOverlay::GameMenuOverlay(QWidget* window, LcdModel& lcd,
                                 std::array<QAction*, kGameMenuRows> items,
                                 std::function<void()> closedByRow)
    : QObject(window),
      m_window(window),
      m_lcd(lcd),
      m_items(items),
      m_closedByRow(std::move(closedByRow)) {}

void GameMenuOverlay::Vid_Display_Game_Menu(bool shown) {
    if (shown) {
        if (m_open) {
            return;
        }
        for (int i = 1; i <= kGameMenuRows; ++i) {
            auto* row = new GameMenuRow(m_items[static_cast<std::size_t>(i - 1)], m_window, i);
            if (!row->isSeparatorRow()) {
                connect(row, &GameMenuRow::la_menu_itemMouseUp, this, [this] {
                    if (m_open && m_closedByRow) {
                        m_closedByRow();
                    }
                });
            }
            row->show();
            row->raise();
            m_rows[static_cast<std::size_t>(i - 1)] = row;
        }
        m_open = true;
        m_lcd.setRect(El::btn_game_menu_background,
                      Rect{0, 0, kGameMenuWidth, kGameMenuRowHeight * 14});
        return;
    }
    for (auto& row : m_rows) {
        if (row) {
            // The row may be in the middle of its own click; let it finish first.
            row->hide();
            row->deleteLater();
        }
        row = nullptr;
    }
    m_open = false;
    m_lcd.setRect(El::btn_game_menu_background, Rect{0, 0, 36, 32});
}

}  // namespace mr
