#include "input/key_codes.h"

#include <QGuiApplication>
#include <array>

namespace mr {

namespace {

constexpr std::uint16_t kShift = 16;
constexpr std::uint16_t kCtrl = 17;
constexpr std::uint16_t kAlt = 18;
constexpr std::uint16_t kSpace = 32;
constexpr std::uint16_t kLeft = 37;
constexpr std::uint16_t kEscape = 27;
constexpr std::uint16_t kEnter = 13;
constexpr std::uint16_t kF1 = 112;

std::uint16_t fromKeysym(quint32 sym) {
    if (sym >= '0' && sym <= '9') {
        return static_cast<std::uint16_t>(sym);
    }
    if (sym >= 'A' && sym <= 'Z') {
        return static_cast<std::uint16_t>(sym);
    }
    if (sym >= 'a' && sym <= 'z') {
        return static_cast<std::uint16_t>(sym - 'a' + 'A');
    }
    if (sym >= 0xff51 && sym <= 0xff54) {  // Left, Up, Right, Down
        return static_cast<std::uint16_t>(kLeft + (sym - 0xff51));
    }
    if (sym >= 0xff96 && sym <= 0xff99) {  // the keypad's Left, Up, Right, Down
        return static_cast<std::uint16_t>(kLeft + (sym - 0xff96));
    }
    if (sym >= 0xffbe && sym <= 0xffc9) {  // F1..F12
        return static_cast<std::uint16_t>(kF1 + (sym - 0xffbe));
    }
    switch (sym) {
        case 0x0020:
            return kSpace;
        case 0xffe1:  // Shift_L
        case 0xffe2:  // Shift_R
            return kShift;
        case 0xffe3:  // Control_L
        case 0xffe4:  // Control_R
            return kCtrl;
        case 0xffe9:  // Alt_L
        case 0xffea:  // Alt_R
        case 0xffe7:  // Meta_L: what the Alt keys give while Shift is down
        case 0xffe8:  // Meta_R
        case 0xfe03:  // ISO_Level3_Shift: the right Alt key of many layouts
            return kAlt;
        case 0xff1b:
            return kEscape;
        case 0xff0d:  // Return
        case 0xff8d:  // KP_Enter
            return kEnter;
        default:
            return 0;
    }
}

// The physical digit row (XKB keycodes 10..19 are 1..9, 0) keeps its digits whatever the layout
// prints on it, so Shift+1 and the AZERTY row still give 48..57.
std::uint16_t digitRowOf(quint32 keycode) {
    if (keycode >= 10 && keycode <= 18) {
        return static_cast<std::uint16_t>('1' + (keycode - 10));
    }
    if (keycode == 19) {
        return '0';
    }
    return 0;
}

// Letters by their place on a PC keyboard, for layouts whose letters are not Latin.
std::uint16_t letterPlaceOf(quint32 keycode) {
    static constexpr std::array<std::pair<quint32, const char*>, 3> kRows{{
        {24, "QWERTYUIOP"},
        {38, "ASDFGHJKL"},
        {52, "ZXCVBNM"},
    }};
    for (const auto& [first, letters] : kRows) {
        const std::string_view row(letters);
        if (keycode >= first && keycode < first + row.size()) {
            return static_cast<std::uint16_t>(row[keycode - first]);
        }
    }
    return 0;
}

std::uint16_t fromQtKey(int key, Qt::KeyboardModifiers modifiers) {
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        return static_cast<std::uint16_t>(key);
    }
    if (key >= Qt::Key_Left && key <= Qt::Key_Down) {
        return static_cast<std::uint16_t>(kLeft + (key - Qt::Key_Left));
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return static_cast<std::uint16_t>(kF1 + (key - Qt::Key_F1));
    }
    switch (key) {
        case Qt::Key_Space:
            return kSpace;
        case Qt::Key_Shift:
            return kShift;
        case Qt::Key_Control:
            return kCtrl;
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return kAlt;
        case Qt::Key_Escape:
            return kEscape;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kEnter;
        default:
            break;
    }
    // Without the physical key, Shift+digit can only be undone by the usual PC layout.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        return 0;
    }
    static constexpr std::array<std::pair<int, char>, 10> kShiftedDigits{{
        {Qt::Key_Exclam, '1'},
        {Qt::Key_At, '2'},
        {Qt::Key_NumberSign, '3'},
        {Qt::Key_Dollar, '4'},
        {Qt::Key_Percent, '5'},
        {Qt::Key_AsciiCircum, '6'},
        {Qt::Key_Ampersand, '7'},
        {Qt::Key_Asterisk, '8'},
        {Qt::Key_ParenLeft, '9'},
        {Qt::Key_ParenRight, '0'},
    }};
    for (const auto& [shifted, digit] : kShiftedDigits) {
        if (key == shifted) {
            return static_cast<std::uint16_t>(digit);
        }
    }
    return 0;
}

std::uint16_t fromXkb(const QKeyEvent& event) {
    const quint32 sym = event.nativeVirtualKey();
    const quint32 keycode = event.nativeScanCode();
    if (sym == 0) {
        // Made up by the program itself (tests, accessibility tools): only key() is set.
        return fromQtKey(event.key(), event.modifiers());
    }
    if (const std::uint16_t code = fromKeysym(sym); code != 0) {
        return code;
    }
    if (const std::uint16_t code = digitRowOf(keycode); code != 0) {
        return code;
    }
    // A letter place counts only when the layout puts no Latin-1 character there; otherwise the
    // key is punctuation on this layout and stays unbound.
    if (sym > 0xff) {
        return letterPlaceOf(keycode);
    }
    return 0;
}

}  // namespace

KeySource platformKeySource() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) {
        return KeySource::Xkb;
    }
    return KeySource::QtKey;
}

std::uint16_t keyCodeOf(const QKeyEvent& event, KeySource source) {
    return source == KeySource::Xkb ? fromXkb(event) : fromQtKey(event.key(), event.modifiers());
}

bool KeyCodeReader::read(const QKeyEvent& event, KeyStroke& stroke) {
    const quint32 physical = event.nativeScanCode();
    if (event.type() == QEvent::KeyRelease) {
        if (event.isAutoRepeat()) {
            return false;
        }
        std::uint16_t code = 0;
        if (auto it = physical != 0 ? m_held.find(physical) : m_held.end(); it != m_held.end()) {
            code = it->second;
            m_held.erase(it);
        } else {
            code = keyCodeOf(event, m_source);
        }
        if (code == 0) {
            return false;
        }
        stroke = {false, code};
        return true;
    }
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    std::uint16_t code = keyCodeOf(event, m_source);
    if (physical != 0) {
        auto it = m_held.find(physical);
        if (event.isAutoRepeat() && it != m_held.end()) {
            code = it->second;
        } else {
            m_held[physical] = code;
        }
    }
    if (code == 0) {
        return false;
    }
    stroke = {true, code};
    return true;
}

bool isMenuShortcut(const QKeyEvent& event, KeySource source) {
    const Qt::KeyboardModifiers blocking =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::GroupSwitchModifier;
    if ((event.modifiers() & blocking) != Qt::NoModifier) {
        return false;
    }
    switch (keyCodeOf(event, source)) {
        case kEscape:
        case kF1:
        case kF1 + 1:
        case kF1 + 2:
        case kF1 + 3:
        case kF1 + 11:
            return true;
        default:
            return false;
    }
}

}  // namespace mr
