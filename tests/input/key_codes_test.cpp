/*
 * Tests how Qt key events become the key codes that the bindings use. keyCodeOf maps a single
 * event, from the keysym and the physical key under Xkb or from the Qt key alone under QtKey.
 * KeyCodeReader works on a sequence instead: it remembers the code of each press by physical key,
 * so that the release gives the same code even if the event now names another key. isMenuShortcut
 * tells the menu keys from the rest. The events are built by keyEvent with the native fields
 * filled in by hand, so no real keyboard or layout is involved.
 */
#include "input/key_codes.h"

#include "input/key_bindings.h"
#include "key_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mr::test {
namespace {

constexpr auto Xkb = KeySource::Xkb;
constexpr auto QtKey = KeySource::QtKey;
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

struct CodeCase {
    const char* what;
    KeySource source;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    // The physical key's number, the same whatever the layout prints on it: 10 is the '1' key and
    // 24 the Q place. 0 marks an event without native fields.
    quint32 scanCode;
    quint32 keysym;
    // 0 means that the event has no key code.
    int expected;
};

TEST(KeyCodes, EventsTurnIntoTheirKeyCodes) {
    // Shift+1 brings keysym 0x21, which has no code, so physical key 10 decides and gives 49.
    // AZERTY 'a' on key 24 has a usable keysym, so it gives 65 and not the 81 of the Q place. The
    // fallback has limits: a Cyrillic letter on the Q place gives 81, but a comma on the M place
    // gives 0.
    const std::vector<CodeCase> cases = {
        // XKB: keysym first, then the physical key.
        {"1", Xkb, Qt::Key_1, None, 10, 0x31, 49},
        {"Shift+1 reports '!'", Xkb, Qt::Key_Exclam, Shift, 10, 0x21, 49},
        {"0", Xkb, Qt::Key_0, None, 19, 0x30, 48},
        {"Shift+0 reports ')'", Xkb, Qt::Key_ParenRight, Shift, 19, 0x29, 48},
        {"AZERTY digit row prints '&'", Xkb, Qt::Key_Ampersand, None, 10, 0x26, 49},
        {"q", Xkb, Qt::Key_Q, None, 24, 0x71, 81},
        {"Shift+Q", Xkb, Qt::Key_Q, Shift, 24, 0x51, 81},
        {"Cyrillic letter on the Q place", Xkb, 0x419, None, 24, 0x6ea, 81},
        {"AZERTY 'a' on the Q place", Xkb, Qt::Key_A, None, 24, 0x61, 65},
        {"AZERTY ',' on the M place stays unbound", Xkb, Qt::Key_Comma, None, 58, 0x2c, 0},
        {"';' stays unbound", Xkb, Qt::Key_Semicolon, None, 47, 0x3b, 0},
        {"keypad 1 is no digit key", Xkb, Qt::Key_1, Qt::KeypadModifier, 87, 0xffb1, 0},
        {"Shift_L", Xkb, Qt::Key_Shift, None, 50, 0xffe1, 16},
        {"Shift_R", Xkb, Qt::Key_Shift, None, 62, 0xffe2, 16},
        {"Control_L", Xkb, Qt::Key_Control, None, 37, 0xffe3, 17},
        {"Control_R", Xkb, Qt::Key_Control, None, 105, 0xffe4, 17},
        {"Alt_L", Xkb, Qt::Key_Alt, None, 64, 0xffe9, 18},
        {"Alt while Shift is down reports Meta_L", Xkb, Qt::Key_Meta, Shift, 64, 0xffe7, 18},
        {"AltGr", Xkb, Qt::Key_AltGr, None, 108, 0xfe03, 18},
        {"space", Xkb, Qt::Key_Space, None, 65, 0x20, 32},
        {"Left", Xkb, Qt::Key_Left, None, 113, 0xff51, 37},
        {"Up", Xkb, Qt::Key_Up, None, 111, 0xff52, 38},
        {"Right", Xkb, Qt::Key_Right, None, 114, 0xff53, 39},
        {"Down", Xkb, Qt::Key_Down, None, 116, 0xff54, 40},
        {"keypad Left", Xkb, Qt::Key_Left, Qt::KeypadModifier, 83, 0xff96, 37},
        {"Escape", Xkb, Qt::Key_Escape, None, 9, 0xff1b, 27},
        {"Return", Xkb, Qt::Key_Return, None, 36, 0xff0d, 13},
        {"keypad Enter", Xkb, Qt::Key_Enter, Qt::KeypadModifier, 104, 0xff8d, 13},
        {"F1", Xkb, Qt::Key_F1, None, 67, 0xffbe, 112},
        {"F12", Xkb, Qt::Key_F12, None, 96, 0xffc9, 123},
        {"made-up event without native fields", Xkb, Qt::Key_Q, Shift, 0, 0, 81},
        // Other platforms: key() alone.
        {"Qt Q", QtKey, Qt::Key_Q, Shift, 0, 0, 81},
        {"Qt Shift+1", QtKey, Qt::Key_Exclam, Shift, 0, 0, 49},
        {"Qt Shift+0", QtKey, Qt::Key_ParenRight, Shift, 0, 0, 48},
        {"Qt keypad '*' is no digit", QtKey, Qt::Key_Asterisk, Qt::KeypadModifier, 0, 0, 0},
        {"Qt Shift", QtKey, Qt::Key_Shift, Shift, 0, 0, 16},
        {"Qt Control", QtKey, Qt::Key_Control, None, 0, 0, 17},
        {"Qt Alt", QtKey, Qt::Key_Alt, None, 0, 0, 18},
        {"Qt Down", QtKey, Qt::Key_Down, None, 0, 0, 40},
        {"Qt Enter", QtKey, Qt::Key_Enter, None, 0, 0, 13},
        {"Qt F4", QtKey, Qt::Key_F4, None, 0, 0, 115},
        {"Qt '-'", QtKey, Qt::Key_Minus, None, 0, 0, 0},
    };
    for (const CodeCase& c : cases) {
        // Names the row in a failure message, which would otherwise show just two numbers.
        SCOPED_TRACE(c.what);
        const QKeyEvent event =
            keyEvent(QEvent::KeyPress, c.qtKey, c.modifiers, c.scanCode, c.keysym);
        EXPECT_EQ(keyCodeOf(event, c.source), c.expected);
    }
}

// Every one of the forty bindable keys arrives with the code its binding expects.
TEST(KeyCodes, EveryBindableKeyGivesTheCodeOfItsIndex) {
    for (int index = 1; index <= kKeyNameCount; ++index) {
        SCOPED_TRACE(index);
        quint32 keysym = 0;
        if (index <= 10) {
            // Index 1 is '0', hence the - 1: index 10 gives '9'.
            keysym = static_cast<quint32>('0' + index - 1);
        } else if (index <= 36) {
            // Lower case, as an unshifted key reports it: index 27 gives 'a' + 16, which is 'q',
            // and must still arrive as 81.
            keysym = static_cast<quint32>('a' + index - 11);
        } else {
            // Alt, Control, Shift and space, in the order of the name list from index 37 on.
            keysym = std::array<quint32, 4>{0xffe9, 0xffe3, 0xffe1, 0x20}[index - 37];
        }
        // The Qt key is 0 and scan code 0x99 appears nowhere in the table above, so the code has
        // to come from the keysym.
        const QKeyEvent event = keyEvent(QEvent::KeyPress, 0, None, 0x99, keysym);
        EXPECT_EQ(keyCodeOf(event, Xkb), keyCodeOfIndex(index));
    }
}

// Holds one reader for all the events of a test, since the reader's memory of pressed keys is what
// is being tested. Googletest builds a new fixture for each test, so no held key carries over to
// the next.
class KeyReader : public ::testing::Test {
  protected:
    // Feeds one event and writes down the stroke as "d49" or "u49", or nothing when dropped.
    void feed(QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers, quint32 scanCode,
              quint32 keysym, bool autoRepeat = false) {
        KeyStroke stroke;
        // The stroke is looked at only when read returns true; a dropped event adds nothing to the
        // list.
        if (reader.read(keyEvent(type, qtKey, modifiers, scanCode, keysym, autoRepeat), stroke)) {
            strokes.push_back((stroke.down ? "d" : "u") + std::to_string(stroke.code));
        }
    }

    KeyCodeReader reader{Xkb};
    std::vector<std::string> strokes;
};

constexpr auto Press = QEvent::KeyPress;
constexpr auto Release = QEvent::KeyRelease;

TEST_F(KeyReader, ShiftAndQArriveAsTheirOwnPressesAndReleases) {
    // Shift's own press does not carry the Shift modifier yet, while its release still does.
    // Neither may change the code 16.
    feed(Press, Qt::Key_Shift, None, 50, 0xffe1);
    feed(Press, Qt::Key_Q, Shift, 24, 0x51);
    feed(Release, Qt::Key_Shift, Shift, 50, 0xffe1);
    // Q went down as keysym 0x51 and comes up as 0x71, because Shift was let go first. Both must
    // give 81, or Q would stay held.
    feed(Release, Qt::Key_Q, None, 24, 0x71);
    EXPECT_EQ(strokes, (std::vector<std::string>{"d16", "d81", "u16", "u81"}));
}

TEST_F(KeyReader, ReleaseAfterAModifierChangeKeepsTheCodeOfThePress) {
    // Keypad Left with NumLock off; Shift is pressed meanwhile, so its release reports KP_4,
    // which on its own has no code: the Left arrow must not stay held.
    feed(Press, Qt::Key_Left, Qt::KeypadModifier, 83, 0xff96);
    feed(Press, Qt::Key_Shift, None, 50, 0xffe1);
    // Scan code 83 ties this release to the press that gave 37. Mapped on its own, the event would
    // be dropped and "u37" would be missing.
    feed(Release, Qt::Key_4, Shift | Qt::KeypadModifier, 83, 0xffb4);
    EXPECT_EQ(strokes, (std::vector<std::string>{"d37", "d16", "u37"}));
}

TEST_F(KeyReader, ReleaseIsMatchedByThePhysicalKeyEvenIfItNowNamesAnother) {
    // The layout switched while the key was down: the release names P but the press was Q.
    feed(Press, Qt::Key_Q, None, 24, 0x71);
    // Uses up the remembered press of key 24 and gives "u81". With nothing remembered any more,
    // the next release is mapped by its own keysym and gives "u80".
    feed(Release, Qt::Key_P, None, 24, 0x70);
    feed(Release, Qt::Key_P, None, 24, 0x70);  // a second release of the same key maps itself
    EXPECT_EQ(strokes, (std::vector<std::string>{"d81", "u81", "u80"}));
}

TEST_F(KeyReader, AutoRepeatRepeatsThePressOnly) {
    feed(Press, Qt::Key_1, None, 10, 0x31);
    // A repeating key arrives as pairs of release and press. The release half is dropped, or the
    // button would be let go at every repeat; the six events therefore leave three presses and one
    // release.
    feed(Release, Qt::Key_1, None, 10, 0x31, true);
    feed(Press, Qt::Key_1, None, 10, 0x31, true);
    feed(Release, Qt::Key_1, None, 10, 0x31, true);
    feed(Press, Qt::Key_1, None, 10, 0x31, true);
    // Without the repeat flag this is the real key-up, so it passes.
    feed(Release, Qt::Key_1, None, 10, 0x31);
    EXPECT_EQ(strokes, (std::vector<std::string>{"d49", "d49", "d49", "u49"}));
}

TEST_F(KeyReader, KeysWithoutACodeAreDroppedBothWays) {
    feed(Press, Qt::Key_Semicolon, None, 47, 0x3b);
    // There is no remembered press to fall back on, so the release is dropped as well and cannot
    // turn up as a stray key-up.
    feed(Release, Qt::Key_Semicolon, None, 47, 0x3b);
    feed(Press, Qt::Key_Tab, None, 23, 0xff09);
    EXPECT_TRUE(strokes.empty());
}

TEST(KeyCodes, MenuShortcutsAreTheFKeysAndEscapeWithoutModifiers) {
    struct Case {
        const char* what;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        quint32 keysym;
        bool shortcut;
    };
    // The keypad flag does not count as a modifier here, but Shift, Ctrl and Alt each rule a
    // shortcut out.
    const std::vector<Case> cases = {
        {"F1", Qt::Key_F1, None, 0xffbe, true},
        {"F2", Qt::Key_F2, None, 0xffbf, true},
        {"F3", Qt::Key_F3, None, 0xffc0, true},
        {"F4", Qt::Key_F4, None, 0xffc1, true},
        {"F12", Qt::Key_F12, None, 0xffc9, true},
        {"Escape", Qt::Key_Escape, None, 0xff1b, true},
        {"Escape with keypad flag only", Qt::Key_Escape, Qt::KeypadModifier, 0xff1b, true},
        {"F5", Qt::Key_F5, None, 0xffc2, false},
        {"F11", Qt::Key_F11, None, 0xffc8, false},
        {"Shift+F1", Qt::Key_F1, Shift, 0xffbe, false},
        {"Ctrl+Escape", Qt::Key_Escape, Qt::ControlModifier, 0xff1b, false},
        {"Alt+F4", Qt::Key_F4, Qt::AltModifier, 0xffc1, false},
        {"Q", Qt::Key_Q, None, 0x71, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row uses scan code 9, the Escape key's number in the table further up. The Q row
        // must still be false, so the keysym decides.
        EXPECT_EQ(isMenuShortcut(keyEvent(Press, c.qtKey, c.modifiers, 9, c.keysym), Xkb),
                  c.shortcut);
        // A release has to get the same answer as its press, so that the two halves of a keystroke
        // are not treated differently.
        EXPECT_EQ(isMenuShortcut(keyEvent(Release, c.qtKey, c.modifiers, 9, c.keysym), Xkb),
                  c.shortcut);
        // With the native fields at 0, the Qt key and the modifiers alone have to give the same
        // answers.
        EXPECT_EQ(isMenuShortcut(keyEvent(Press, c.qtKey, c.modifiers, 0, 0), QtKey), c.shortcut);
    }
}

}  // namespace
}  // namespace mr::test
