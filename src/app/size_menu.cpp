/*
 * Builds a submenu of mutually exclusive size items and keeps it in step with the zoom. A pick
 * goes out through choose as a setting; show brings the result back as check mark, visible items
 * and shortcuts. Checking an item there emits no triggered signal, so show never calls choose.
 */
#include "app/size_menu.h"

#include "skin/zoom.h"

#include <QActionGroup>
#include <algorithm>

namespace mr {

namespace {

// The item of a setting: 1..4 are items 0..3, fit is the last.
int itemOf(int setting) { return setting == kFitZoom ? 4 : setting - 1; }

}  // namespace

SizeMenu::SizeMenu(QMenu& menu, QAction* before, std::function<void(int setting)> choose)
    : m_menu(new QMenu(QStringLiteral("Size"), &menu)) {
    m_menu->setObjectName(QStringLiteral("pm_size"));
    auto* group = new QActionGroup(m_menu);
    const QString captions[5] = {QStringLiteral("Normal size (1\u00d7)"), QStringLiteral("2\u00d7"),
                                 QStringLiteral("3\u00d7"), QStringLiteral("4\u00d7"),
                                 QStringLiteral("Fit to screen")};
    for (int i = 0; i < 5; ++i) {
        QAction* action = m_menu->addAction(captions[i]);
        action->setCheckable(true);
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
        group->addAction(action);
        const int setting = i == 4 ? kFitZoom : i + 1;
        QObject::connect(action, &QAction::triggered, m_menu, [choose, setting] {
            if (choose) {
                choose(setting);
            }
        });
        m_items[static_cast<std::size_t>(i)] = action;
    }
    menu.insertMenu(before, m_menu);
    show(1, 1);
}

void SizeMenu::show(int setting, int shownZoom, int largest) {
    setting = zoomSetting(setting);
    // A setting past largest checks the shown zoom instead: setting 4 with largest 2 and shown
    // zoom 2 checks item 1, the 2×.
    const bool offered = setting == kFitZoom || setting <= largest;
    m_items[static_cast<std::size_t>(itemOf(offered ? setting : shownZoom))]->setChecked(true);
    // Capped at largest, so at the largest zoom grown equals shownZoom and no item gets Ctrl+Plus.
    const int grown = std::min(steppedZoom(shownZoom, SizeStep::Grow), largest);
    const int shrunk = steppedZoom(shownZoom, SizeStep::Shrink);
    for (int zoom = 1; zoom <= kMaxZoom; ++zoom) {
        m_items[static_cast<std::size_t>(zoom - 1)]->setVisible(zoom == 1 || zoom <= largest);
        QKeySequence keys;
        // Tested first, so 1× keeps Ctrl+0 even when it is also the next smaller size.
        if (zoom == 1) {
            keys = QKeySequence(Qt::CTRL | Qt::Key_0);
        } else if (zoom == grown && grown != shownZoom) {
            keys = QKeySequence(Qt::CTRL | Qt::Key_Plus);
        } else if (zoom == shrunk && shrunk != shownZoom) {
            keys = QKeySequence(Qt::CTRL | Qt::Key_Minus);
        }
        // An empty sequence clears the shortcut left by an earlier call.
        m_items[static_cast<std::size_t>(zoom - 1)]->setShortcut(keys);
    }
}

}  // namespace mr
