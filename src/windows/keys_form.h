#pragma once
// TKeysForm, the key settings dialog: one drop-down list per button, red labels where two
// buttons share a key, and Accept storing Key1..Key7. It is modal for the application: the main
// window is disabled while it is shown and enabled on every way out, and it sees every key first.

#include "desktop/frame_centring.h"
#include "input/key_bindings.h"

#include <QWidget>
#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;

namespace mr {

class TKeysForm final : public QWidget {
    Q_OBJECT
  public:
    // The lists show keys' bindings as they are when the controls are made (first showing or
    // first use), after the start-up step has loaded them. Not a child of mainWindow: disabling
    // the main window would disable it too.
    TKeysForm(KeyConfig& keys, QWidget* mainWindow);

    // What the "Key settings" command does: centre on the screen, show, disable the main window.
    void openDialog();
    // The monitor it is centred on at each opening; unset, the one the program starts on.
    void setMonitor(MonitorSource monitor);

    static void AssignWord(std::int32_t number, KeyBinding& entry) {
        mr::AssignWord(number, entry);
    }

    // True when at least one key is chosen for two buttons; paints those labels red.
    bool CheckKeys();
    void cbChange();
    void btn_acceptClick();
    void FormActivate();
    // Acts on the key codes of Enter and Escape only.
    void FormKeyDown(std::uint16_t key);

    // The controls, made on first use.
    QLabel* label(int number) {
        buildContents();
        return m_labels[static_cast<std::size_t>(number - 1)];
    }
    QComboBox* list(int number) {
        buildContents();
        return m_lists[static_cast<std::size_t>(number - 1)];
    }
    QLabel* la_main() {
        buildContents();
        return m_laMain;
    }
    QLabel* la_controls() {
        buildContents();
        return m_laControls;
    }
    QPushButton* btn_accept() {
        buildContents();
        return m_accept;
    }
    void setVisible(bool visible) override;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void buildContents();
    void FormCreate();
    void setMainWindowEnabled(bool enabled);
    void setLabelColor(QLabel* label, const QColor& color);
    // Enter and Escape reach FormKeyDown before any control sees them.
    bool previewKey(QKeyEvent* event);
    // Closes a dropped-down list, taking the item it shows when asked to.
    void closeDroppedList(bool takeItem);
    bool isOwnObject(const QObject* object) const;

    KeyConfig& m_keys;
    QWidget* m_mainWindow;
    FrameCentring* m_centring = nullptr;
    QLabel* m_laMain = nullptr;
    QLabel* m_laControls = nullptr;
    std::array<QLabel*, 7> m_labels{};
    std::array<QComboBox*, 7> m_lists{};
    QPushButton* m_accept = nullptr;
    bool m_built = false;
};

}  // namespace mr
