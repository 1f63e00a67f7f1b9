/*
 * Translates Qt key events into the program's own key codes, where 0 means a key it does not know.
 * On X11 and Wayland the native keysym decides first, then the place of the key on the keyboard;
 * elsewhere, and for events without a keysym, Qt's key() decides. KeyCodeReader adds memory on
 * top: it keeps the code a physical key was pressed with, so that the release reports the same
 * one. isMenuShortcut() uses the translation without that memory.
 */
#include "input/key_codes.h"

#include "input/key_table.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <QGuiApplication>
#include <array>

namespace mr {

namespace {

// The keysyms of a run (digits, letters, arrows, F keys) follow each other as the codes do.
std::uint16_t fromKeysym(quint32 sym) {
    if (sym >= XKB_KEY_0 && sym <= XKB_KEY_9) {
        return static_cast<std::uint16_t>(key_code::character('0') + (sym - XKB_KEY_0));
    }
    if (sym >= XKB_KEY_A && sym <= XKB_KEY_Z) {
        return static_cast<std::uint16_t>(key_code::character('A') + (sym - XKB_KEY_A));
    }
    // Both cases give the capital's code, so Shift and Caps Lock make no difference to a letter.
    if (sym >= XKB_KEY_a && sym <= XKB_KEY_z) {
        return static_cast<std::uint16_t>(key_code::character('A') + (sym - XKB_KEY_a));
    }
    if (sym >= XKB_KEY_Left && sym <= XKB_KEY_Down) {
        return static_cast<std::uint16_t>(key_code::Left + (sym - XKB_KEY_Left));
    }
    // The keypad's arrows, as sent with Num Lock off, count as the ordinary arrows. Its digits
    // have keysyms of their own that match nothing here, so they come out as 0.
    if (sym >= XKB_KEY_KP_Left && sym <= XKB_KEY_KP_Down) {
        return static_cast<std::uint16_t>(key_code::Left + (sym - XKB_KEY_KP_Left));
    }
    if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F12) {
        return static_cast<std::uint16_t>(key_code::F1 + (sym - XKB_KEY_F1));
    }
    switch (sym) {
        case XKB_KEY_space:
            return key_code::Space;
        case XKB_KEY_Shift_L:
        case XKB_KEY_Shift_R:
            return key_code::Shift;
        case XKB_KEY_Control_L:
        case XKB_KEY_Control_R:
            return key_code::Ctrl;
        case XKB_KEY_Alt_L:
        case XKB_KEY_Alt_R:
        case XKB_KEY_Meta_L:  // what the Alt keys give while Shift is down
        case XKB_KEY_Meta_R:
        case XKB_KEY_ISO_Level3_Shift:  // the right Alt key of many layouts
            return key_code::Alt;
        case XKB_KEY_Escape:
            return key_code::Escape;
        case XKB_KEY_Return:
        case XKB_KEY_KP_Enter:
            return key_code::Enter;
        default:
            return 0;
    }
}

// The physical digit row (XKB keycodes 10..19 are 1..9, 0) keeps its digits whatever the layout
// prints on it, so Shift+1 and the AZERTY row still give the digits.
std::uint16_t digitRowOf(quint32 keycode) {
    // Keycode 12 gives '1' + 2, the digit 3; the 0 key sits at the end of the row at 19 and needs
    // its own case.
    if (keycode >= 10 && keycode <= 18) {
        return static_cast<std::uint16_t>(key_code::character('1') + (keycode - 10));
    }
    if (keycode == 19) {
        return key_code::character('0');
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
        // Keycode 40 lies in the row that starts at 38 and gives letter 2 of it, counted from 0:
        // D.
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
        return static_cast<std::uint16_t>(key_code::Left + (key - Qt::Key_Left));
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return static_cast<std::uint16_t>(key_code::F1 + (key - Qt::Key_F1));
    }
    switch (key) {
        case Qt::Key_Space:
            return key_code::Space;
        case Qt::Key_Shift:
            return key_code::Shift;
        case Qt::Key_Control:
            return key_code::Ctrl;
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return key_code::Alt;
        case Qt::Key_Escape:
            return key_code::Escape;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return key_code::Enter;
        default:
            break;
    }
    // Without the physical key, Shift+digit can only be undone by the usual PC layout.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        // The keypad's * reports Key_Asterisk as well and must not turn into 8.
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
            return key_code::character(digit);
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
    // The layout comes first: on AZERTY the key at the PC keyboard's Q place sends 'a' and gives
    // A.
    if (const std::uint16_t code = fromKeysym(sym); code != 0) {
        return code;
    }
    // Shift+1 on a US layout sends the keysym of '!', which is unknown above, but keycode 10 still
    // gives 1.
    if (const std::uint16_t code = digitRowOf(keycode); code != 0) {
        return code;
    }
    // A letter place counts only when the layout puts no Latin-1 character there; otherwise the
    // key is punctuation on this layout and stays unbound.
    if (sym > XKB_KEY_ydiaeresis) {  // the last of Latin-1
        // A Cyrillic layout's key at keycode 24 thus gives Q. Tab, whose keysym is high too, lies
        // outside the three rows and gives 0.
        return letterPlaceOf(keycode);
    }
    return 0;
}

}  // namespace

KeySource platformKeySource() {
    // The name is empty until the QGuiApplication exists, which would select QtKey.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) {
        return KeySource::Xkb;
    }
    return KeySource::QtKey;
}

std::uint16_t keyCodeOf(const QKeyEvent& event, KeySource source) {
    return source == KeySource::Xkb ? fromXkb(event) : fromQtKey(event.key(), event.modifiers());
}

// False means there is no stroke to act on, and stroke is then left untouched. Repeats of a held
// key are passed on as further presses.
bool KeyCodeReader::read(const QKeyEvent& event, KeyStroke& stroke) {
    const quint32 physical = event.nativeScanCode();
    if (event.type() == QEvent::KeyRelease) {
        // Releases can arrive in the middle of a key's auto-repeat; dropping them keeps the button
        // down and the entry in m_held.
        if (event.isAutoRepeat()) {
            return false;
        }
        std::uint16_t code = 0;
        // The remembered code wins over a fresh one. If the layout changes from AZERTY to US while
        // keycode 24 is down, the press gave A and a new look would give Q, leaving A without its
        // release.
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
            // Unknown keys are stored too, as 0, so their release is dropped as well even if it
            // would now translate.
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
    // Keypad and Meta modifiers are not in the mask and do not block.
    if ((event.modifiers() & blocking) != Qt::NoModifier) {
        return false;
    }
    switch (keyCodeOf(event, source)) {
        case key_code::Escape:
        case key_code::F1:
        // This and the next two are F2, F3 and F4; F5 to F11 are not shortcuts here.
        case key_code::F1 + 1:
        case key_code::F1 + 2:
        case key_code::F1 + 3:
        case key_code::F12:
            return true;
        default:
            return false;
    }
}

}  // namespace mr
