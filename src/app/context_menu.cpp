/*
 * Builds the popup menu from a table of rows and routes both clicks and shortcut keys to the
 * commands handed in. Each row becomes a QAction kept in m_items at the row's own index. A click
 * fires the action's triggered signal, and runShortcut fires the same signal for a key, so both
 * paths end in the same command.
 */
#include "app/context_menu.h"

#include <QFont>

namespace mr {

namespace {

struct ItemRow {
    const char* name;
    const char* caption;  // nullptr for a separator
    QKeySequence shortcut;
    bool checkable;
    // Names the member of MenuCommands to run; null for separators, where it is not followed.
    std::function<void()> MenuCommands::*command;
};

}  // namespace

ContextMenu::ContextMenu(QWidget* parent, MenuCommands commands) : m_menu(new QMenu(parent)) {
    m_menu->setObjectName(QStringLiteral("pm_0_menu"));
    // The row order is a contract: the accessors in the header take items 0, 9 and 10 by index.
    // The numbers in the names skip 12, so they do not give the index: pm_14_exit is item 12.
    const ItemRow rows[13] = {
        {"pm_1_about", "About...", QKeySequence(Qt::Key_F1), false, &MenuCommands::pm_1_aboutClick},
        {"pm_2_readme", "View 'Readme.txt'", QKeySequence(Qt::Key_F2), false,
         &MenuCommands::pm_2_readmeClick},
        {"pm_3_whatsnew", "View 'Whatsnew.txt'", QKeySequence(Qt::Key_F3), false,
         &MenuCommands::pm_3_whatsnewClick},
        {"pm_4_manual", "View manual", QKeySequence(Qt::Key_F4), false,
         &MenuCommands::pm_4_manualClick},
        {"pm_5_n1", nullptr, {}, false, nullptr},
        {"pm_6_config", "Edit configuration file", {}, false, &MenuCommands::pm_6_configClick},
        {"pm_7_keys", "Key settings", {}, false, &MenuCommands::pm_7_keysClick},
        {"pm_8_hiscore", "Reset Hiscores", {}, false, &MenuCommands::pm_8_hiscoreClick},
        {"pm_9_n2", nullptr, {}, false, nullptr},
        {"pm_10_fullscreen", "Display in fullscreen mode", QKeySequence(Qt::Key_F12), true,
         &MenuCommands::pm_10_fullscreenClick},
        {"pm_11_splashscreen",
         "Display splash screen at startup",
         {},
         true,
         &MenuCommands::pm_11_splashscreenClick},
        {"pm_13_n3", nullptr, {}, false, nullptr},
        {"pm_14_exit", "Exit", QKeySequence(Qt::Key_Escape), false, &MenuCommands::pm_14_exitClick},
    };
    for (int i = 0; i < 13; ++i) {
        const ItemRow& row = rows[i];
        QAction* action = nullptr;
        if (!row.caption) {
            action = m_menu->addSeparator();
        } else {
            action = m_menu->addAction(QString::fromUtf8(row.caption));
            action->setCheckable(row.checkable);
            if (!row.shortcut.isEmpty()) {
                // Shown in the menu; the keys themselves are handled by runShortcut so that they
                // work without opening the menu and only without modifiers.
                action->setShortcut(row.shortcut);
                action->setShortcutContext(Qt::WidgetShortcut);
                action->setShortcutVisibleInContextMenu(true);
            }
            // Copied into the connection, so it does not depend on the constructor's parameter,
            // which is gone when the menu is used. An empty function makes the item do nothing.
            std::function<void()> command = commands.*(row.command);
            QObject::connect(action, &QAction::triggered, m_menu, [command] {
                if (command) {
                    command();
                }
            });
        }
        action->setObjectName(QString::fromUtf8(row.name));
        m_items[i] = action;
    }
    m_menu->setDefaultAction(m_items[0]);
}

// Triggering the action, not calling the command directly, also flips the check mark of a
// checkable item, just as a click does. Separators are skipped.
bool ContextMenu::runShortcut(int key) {
    for (QAction* action : m_items) {
        if (!action->isSeparator() && action->shortcut() == QKeySequence(key)) {
            action->trigger();
            return true;
        }
    }
    return false;
}

}  // namespace mr
