#include "windows/keys_form.h"

#include "core/settings_names.h"
#include "desktop/frame_centring.h"
#include "desktop/x11_window_hints.h"
#include "input/key_table.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QWindow>

namespace mr {

namespace {

constexpr QColor kBackground{8, 41, 82};
constexpr QColor kClear{255, 255, 255};
constexpr QColor kClash{255, 0, 0};

struct LabelPlace {
    const char* caption;
    QRect rect;
    Qt::Alignment align;
    QPoint list;
};

constexpr std::array<LabelPlace, 7> kPlaces{{
    {"Game A", {136, 33, 72, 14}, Qt::AlignLeft, {8, 29}},
    {"Game B", {136, 65, 72, 14}, Qt::AlignLeft, {8, 61}},
    {"Time", {136, 97, 72, 14}, Qt::AlignLeft, {8, 93}},
    {"NW (upper-left)", {216, 33, 96, 14}, Qt::AlignRight, {320, 29}},
    {"NE (upper-right)", {216, 65, 96, 14}, Qt::AlignRight, {320, 61}},
    {"SW (lower-left)", {216, 97, 96, 14}, Qt::AlignRight, {320, 93}},
    {"SE (lower-right)", {216, 129, 96, 14}, Qt::AlignRight, {320, 125}},
}};

// The dialog's own face, an 11-pixel plain sans.
QFont formFont(bool bold = false, bool underline = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// Metric-compatible with the face the labels and lists were laid out for.
QFont arialFont(bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

// Drop-down items 13 pixels high.
class ItemHeightDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(13);
        return size;
    }
};

// Drops a short list under the box, eight items at a time, rather than a menu of all forty.
class ShortListStyle final : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStringList keyItems() {
    QStringList items;
    for (const BindableKey& key : kBindableKeys) {
        items << QString::fromLatin1(key.item.data(), static_cast<qsizetype>(key.item.size()));
    }
    return items;
}

}  // namespace

TKeysForm::TKeysForm(KeyConfig& keys, QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      m_keys(keys),
      m_mainWindow(mainWindow),
      m_centring(new FrameCentring(this)) {
    setWindowTitle(QStringLiteral("Key settings"));
    // Modal for the whole program: no other window of it takes a click or the keyboard focus
    // while the dialog is open, whatever the window manager does.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(448, 195);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    setFont(formFont());
}

void TKeysForm::setVisible(bool visible) {
    if (visible) {
        buildContents();
    }
    QWidget::setVisible(visible);
}

void TKeysForm::buildContents() {
    // Made at the first showing: the lists and their fonts are the most costly part of start-up
    // that clock mode never uses. The lists read the bindings then, which only Accept changes.
    if (m_built) {
        return;
    }
    m_built = true;
    const auto heading = [this](const char* name, const char* caption, QRect rect,
                                Qt::Alignment align) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(formFont(true, true));
        label->setGeometry(rect);
        label->setAlignment(align | Qt::AlignTop);
        setLabelColor(label, kClear);
        return label;
    };
    m_laMain = heading("la_main", "Main operations", {8, 8, 104, 13}, Qt::AlignLeft);
    m_laControls = heading("la_controls", "Game controls", {336, 8, 104, 13}, Qt::AlignRight);

    auto* listStyle = new ShortListStyle;
    listStyle->setParent(this);
    for (int n = 1; n <= 7; ++n) {
        const LabelPlace& place = kPlaces[static_cast<std::size_t>(n - 1)];
        auto* label = new QLabel(QString::fromLatin1(place.caption), this);
        label->setObjectName(QStringLiteral("la_%1").arg(n));
        label->setFont(arialFont(true));
        label->setGeometry(place.rect);
        label->setAlignment(place.align | Qt::AlignTop);
        setLabelColor(label, kClear);
        m_labels[static_cast<std::size_t>(n - 1)] = label;

        auto* list = new QComboBox(this);
        list->setObjectName(QStringLiteral("cb_%1").arg(n));
        list->setEditable(false);
        list->setGeometry(QRect(place.list, QSize(120, 21)));
        list->setFont(arialFont());
        list->setItemDelegate(new ItemHeightDelegate(list));
        list->setStyle(listStyle);
        list->setMaxVisibleItems(8);
        list->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        QPalette listPalette = list->palette();
        for (auto role : {QPalette::Base, QPalette::Button}) {
            listPalette.setColor(role, Qt::white);
        }
        for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) {
            listPalette.setColor(role, Qt::black);
        }
        list->setPalette(listPalette);
        m_lists[static_cast<std::size_t>(n - 1)] = list;
    }

    m_accept = new QPushButton(QStringLiteral("- ACCEPT -"), this);
    m_accept->setObjectName(QStringLiteral("btn_accept"));
    m_accept->setFont(formFont(true));
    m_accept->setGeometry(183, 162, 82, 25);
    m_accept->setCursor(Qt::PointingHandCursor);
    m_accept->setAutoDefault(false);
    connect(m_accept, &QPushButton::clicked, this, [this] { btn_acceptClick(); });

    for (std::size_t i = 1; i < m_lists.size(); ++i) {
        setTabOrder(m_lists[i - 1], m_lists[i]);
    }
    setTabOrder(m_lists.back(), m_accept);

    FormCreate();
}

void TKeysForm::FormCreate() {
    // The items are set on cb_1 and copied to the others, as the lists must agree item by item.
    m_lists[0]->addItems(keyItems());
    for (std::size_t i = 1; i < m_lists.size(); ++i) {
        for (int item = 0; item < m_lists[0]->count(); ++item) {
            m_lists[i]->addItem(m_lists[0]->itemText(item));
        }
    }
    for (int n = 1; n <= 7; ++n) {
        QComboBox* cb = list(n);
        const std::int32_t index = m_keys.binding(n).KeyIndex;
        const QSignalBlocker quiet(cb);
        cb->setCurrentIndex(index >= 1 && index <= kKeyNameCount ? index - 1 : -1);
        connect(cb, &QComboBox::currentIndexChanged, this, [this] { cbChange(); });
    }
    cbChange();
}

void TKeysForm::setMonitor(MonitorSource monitor) { m_centring->setMonitor(std::move(monitor)); }

void TKeysForm::openDialog() {
    // Centred by its frame, title bar included, at every opening; made, the first time, where it
    // is centred.
    m_centring->centre();
    show();
    raise();
    activateWindow();
}

bool TKeysForm::CheckKeys() {
    buildContents();
    bool clash = false;
    for (QLabel* label : m_labels) {
        setLabelColor(label, kClear);
    }
    for (int j = 1; j <= 7; ++j) {
        for (int k = 1; k <= 7; ++k) {
            // Two lists without a selection show the same empty text, and so clash too.
            if (j != k && list(j)->currentText() == list(k)->currentText()) {
                setLabelColor(label(j), kClash);
                setLabelColor(label(k), kClash);
                clash = true;
            }
        }
    }
    return clash;
}

void TKeysForm::cbChange() { m_accept->setEnabled(!CheckKeys()); }

void TKeysForm::btn_acceptClick() {
    buildContents();
    for (int n = 1; n <= 7; ++n) {
        KeyBinding& entry = m_keys.binding(n);
        entry.KeyIndex = list(n)->currentIndex() + 1;
        m_keys.settings().writeInteger(setting::key(n), entry.KeyIndex);
        AssignWord(n, entry);
    }
    m_keys.RefreshButtonHints();
    setMainWindowEnabled(true);
    hide();
}

void TKeysForm::FormActivate() {
    buildContents();
    m_lists[0]->setFocus(Qt::ActiveWindowFocusReason);
}

void TKeysForm::FormKeyDown(std::uint16_t key) {
    buildContents();
    if (key == key_code::Enter) {
        if (m_accept->isEnabled()) {
            btn_acceptClick();
        }
    } else if (key == key_code::Escape) {
        setMainWindowEnabled(true);
        hide();
    }
}

bool TKeysForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return QWidget::event(event);
}

bool TKeysForm::isOwnObject(const QObject* object) const {
    // Walks parents across window borders: a dropped-down list is a window of its own, a child
    // of its list.
    for (const QObject* o = object; o != nullptr; o = o->parent()) {
        if (o == this) {
            return true;
        }
    }
    return false;
}

bool TKeysForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isVisible() && isOwnObject(watched) &&
        previewKey(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TKeysForm::keyPressEvent(QKeyEvent* event) {
    if (!previewKey(event)) {
        QWidget::keyPressEvent(event);
    }
}

bool TKeysForm::previewKey(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A dropped-down list takes the item it shows first, as it would by itself.
            closeDroppedList(true);
            FormKeyDown(key_code::Enter);
            return true;
        case Qt::Key_Escape:
            closeDroppedList(false);
            FormKeyDown(key_code::Escape);
            return true;
        default:
            return false;
    }
}

void TKeysForm::closeDroppedList(bool takeItem) {
    for (QComboBox* list : m_lists) {
        if (list == nullptr || !list->view()->isVisible()) {
            continue;
        }
        const int item = list->view()->currentIndex().row();
        list->hidePopup();
        if (takeItem && item >= 0) {
            list->setCurrentIndex(item);
        }
    }
}

void TKeysForm::showEvent(QShowEvent* event) {
    // Made by now and not yet mapped, when window managers read what a window asks for.
    if (windowHandle() && m_mainWindow && m_mainWindow->window()->windowHandle()) {
        // Stays above the main window, also when that one is kept on top in full screen, where
        // the platform keeps such a window above its transient parent (a Wayland toplevel's
        // parent); X11 window managers keep it above for its modal state.
        windowHandle()->setTransientParent(m_mainWindow->window()->windowHandle());
    }
    askTitleButtons(*this, TitleButtons::None);
    setMainWindowEnabled(false);
    // The dialog sees every key before its controls, a dropped-down list included.
    qApp->installEventFilter(this);
    QWidget::showEvent(event);
}

void TKeysForm::hideEvent(QHideEvent* event) {
    // A spontaneous hide is the window system minimising the dialog: it is still open.
    if (!event->spontaneous()) {
        qApp->removeEventFilter(this);
        setMainWindowEnabled(true);
    }
    QWidget::hideEvent(event);
}

void TKeysForm::setMainWindowEnabled(bool enabled) {
    if (m_mainWindow) {
        m_mainWindow->setEnabled(enabled);
    }
}

void TKeysForm::setLabelColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace mr
