// Key sequences and clicks through the real main window, as Qt delivers them: which buttons of
// the device they press and release, read off the hero's post and the pressed pictures. The game
// is in play with its tick stopped, on a virtual clock, so only the 70 ms move lock runs.

#include "app/main_window.h"
#include "case_names.h"
#include "core/lcd/lcd_tables.h"
#include "core/virtual_clock.h"
#include "fakes.h"
#include "main_window_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <map>
#include <sstream>

namespace mr {
namespace {

struct TestKey {
    Qt::Key key;
    const char* text;
    Qt::KeyboardModifiers mods = {};
};
const std::map<std::string, TestKey> kKeys = {
    {"Left", {Qt::Key_Left, ""}},
    {"Up", {Qt::Key_Up, ""}},
    {"Right", {Qt::Key_Right, ""}},
    {"Down", {Qt::Key_Down, ""}},
    {"Q", {Qt::Key_Q, "q"}},
    {"P", {Qt::Key_P, "p"}},
    {"L", {Qt::Key_L, "l"}},
    {"1", {Qt::Key_1, "1"}},
    {"0", {Qt::Key_0, "0"}},
    {"X", {Qt::Key_X, "x"}},
    {"Shift", {Qt::Key_Shift, ""}},
    {"ShiftQ", {Qt::Key_Q, "Q", Qt::ShiftModifier}},
    {"Ctrl", {Qt::Key_Control, ""}},
    {"Ctrl0", {Qt::Key_0, "0", Qt::ControlModifier}},
    {"CtrlEqual", {Qt::Key_Equal, "=", Qt::ControlModifier}},
    {"CtrlMinus", {Qt::Key_Minus, "-", Qt::ControlModifier}},
};

struct Sequence {
    const char* name;
    const char* settings;  // "Key7=39 Key5=1" ...
    // Tokens: +K press, -K release, *K auto-repeated press, ~ 100 ms later, N a click on the NE
    // button (the one way to move the hero while Left and Up are held), R a right click on the
    // Time button, T a left press on Time released off it, H a left press on NE held, U a left
    // release off every button.
    const char* steps;
    Post hero;                // where the hero stands at the end
    std::vector<El> pressed;  // pressed pictures lit at the end (the others dark)
    int zoom = 1;             // the handheld's size at the end

    // Listed and reported by its name and steps, not as raw bytes.
    friend void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name << ": " << s.steps; }
};

const Sequence kSequences[] = {
    {"Defaults: Q press", "", "+Q", {1, 4}, {El::btn_1_nw_down}},
    {"Defaults: Q press and release", "", "+Q -Q", {1, 4}, {}},
    {"Left alone does nothing", "", "+Left", {2, 7}, {}},
    {"Left then Up is NW", "", "+Left +Up", {1, 4}, {El::btn_1_nw_down}},
    {"Up's repeats press NW again", "", "+Left +Up ~ N ~ *Up", {1, 4}, {El::btn_1_nw_down}},
    {"Up released hides the upper pressed pictures", "", "+Left +Up -Up", {1, 4}, {}},
    {"Down with Left still held is SW", "", "+Left +Up -Up ~ +Down", {2, 4}, {El::btn_3_sw_down}},
    {"Three arrows held: NW wins", "", "+Left +Up +Right ~ N ~ +X", {1, 4}, {El::btn_1_nw_down}},
    {"SE's key while Left and Up are held calls NW",
     "",
     "+Left +Up ~ N ~ +L",
     {1, 4},
     {El::btn_1_nw_down}},
    {"SE's key released still releases SE", "", "+Left +Up +L -L", {1, 4}, {El::btn_1_nw_down}},
    {"Game A's key while Left and Up are held",
     "",
     "+Left +Up +1",
     {1, 4},
     {El::btn_1_nw_down, El::btn_game_a_down}},
    {"Shift+Q drives NW like Q", "", "+Shift +ShiftQ", {1, 4}, {El::btn_1_nw_down}},
    {"Shift bound to SE: Shift then Shift+Q",
     "Key7=39",
     "+Shift ~ +ShiftQ",
     {1, 4},
     {El::btn_4_se_down, El::btn_1_nw_down}},
    {"Two bindings on Q: Game A wins", "Key1=27", "+Q", {2, 7}, {El::btn_game_a_down}},
    {"Two bindings on Q: the release is Game A's", "Key1=27", "+Q -Q", {2, 7}, {}},
    {"A right click on a button presses nothing", "", "R", {2, 7}, {}},
    {"Time pressed and released off it", "", "T", {2, 7}, {}},
    {"A held button is released before the menu opens", "", "H R", {1, 7}, {}},
    {"The left release after the menu releases nothing more", "", "H R U", {1, 7}, {}},
    {"A held button stays pressed without the menu", "", "H", {1, 7}, {El::btn_2_ne_down}},
    // The size shortcuts take only keys bound to no button; a bound key keeps its button with
    // Ctrl too. Ctrl+= grows, Ctrl+- shrinks, Ctrl+0 is the normal size.
    {"Defaults: Ctrl+= grows and Ctrl+0 resets",
     "",
     "+Ctrl +CtrlEqual +Ctrl0 -Ctrl0 -Ctrl",
     {2, 7},
     {},
     1},
    {"Defaults: Ctrl+= twice, Ctrl+- once",
     "",
     "+Ctrl +CtrlEqual +CtrlEqual +CtrlMinus",
     {2, 7},
     {},
     2},
    {"0 bound to NE: Ctrl+0 moves the hero",
     "Key5=1",
     "+Ctrl +CtrlEqual +Ctrl0",
     {1, 7},
     {El::btn_2_ne_down},
     2},
    {"0 bound to NE: Ctrl+0 released releases NE", "Key5=1", "+Ctrl +Ctrl0 -Ctrl0", {1, 7}, {}},
    {"0 bound to NE: Ctrl+= still grows",
     "Key5=1",
     "+Ctrl +CtrlEqual +0",
     {1, 7},
     {El::btn_2_ne_down},
     2},
    {"Ctrl on SE and 0 on NE: Ctrl+0 presses both",
     "Key7=38 Key5=1",
     "+Ctrl ~ +Ctrl0",
     {1, 7},
     {El::btn_4_se_down, El::btn_2_ne_down}},
};

class KeySequences : public ::testing::TestWithParam<Sequence>, protected test::MainWindowFolders {
  protected:
    void SetUp() override {
        std::string config =
            "[Common]\nSkinDir=" + program.path().toStdString() + "/Graphics/Skin\n";
        // The areas of the Time button (record 8) and the NE button (record 13).
        config += "[Image8]\nLeft=500\nTop=100\nWidth=30\nHeight=20\n";
        config += "[Image13]\nLeft=500\nTop=200\nWidth=30\nHeight=20\n";
        writeConfig(config);
    }

    void press(QWidget* w, QEvent::Type type, const std::string& name, bool repeat = false) {
        const TestKey k = kKeys.at(name);
        Qt::KeyboardModifiers mods = k.mods;
        if (name == "Shift" && type == QEvent::KeyPress) {
            mods = Qt::ShiftModifier;
        } else if (name == "Ctrl" && type == QEvent::KeyPress) {
            mods = Qt::ControlModifier;
        }
        QKeyEvent event(type, k.key, mods, QString::fromLatin1(k.text), repeat);
        QCoreApplication::sendEvent(w, &event);
    }

    void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent event(type, at, w->mapToGlobal(at), button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &event);
    }
};

TEST_P(KeySequences, PressTheButtonsTheyShould) {
    const Sequence& seq = GetParam();
    storeSetting("FullscreenMode", "0");
    std::istringstream settings(seq.settings);
    for (std::string line; settings >> line;) {
        storeSettingLine(line);
    }
    VirtualClock clock;
    test::ScriptedRandom random;
    TForm1 form(services(&clock, &random));
    form.startDevice();
    Device& device = form.device();
    test::holdTheGameWithTheHeroAtPost4(device, clock);

    std::istringstream steps(seq.steps);
    for (std::string token; steps >> token;) {
        if (token == "~") {
            clock.advance(100);
        } else if (token == "N") {
            mouse(&form, QEvent::MouseButtonPress, QPoint(510, 210), Qt::LeftButton);
            mouse(&form, QEvent::MouseButtonRelease, QPoint(510, 210), Qt::LeftButton);
            ASSERT_EQ(device.HeroCol, 7) << "the click on NE did not move the hero";
        } else if (token == "H") {
            mouse(&form, QEvent::MouseButtonPress, QPoint(510, 210), Qt::LeftButton);
        } else if (token == "U") {
            mouse(&form, QEvent::MouseButtonRelease, QPoint(200, 300), Qt::LeftButton);
        } else if (token == "R" || token == "T") {
            const QPoint onTime(510, 110);
            const Qt::MouseButton button = token == "R" ? Qt::RightButton : Qt::LeftButton;
            mouse(&form, QEvent::MouseButtonPress, onTime, button);
            form.contextMenu().pm_0_menu().hide();
            if (token == "T") {
                EXPECT_TRUE(form.lcd().visible(El::btn_time_down));
            }
            mouse(&form, QEvent::MouseButtonRelease, QPoint(200, 300), button);
        } else {
            const std::string key = token.substr(1);
            switch (token[0]) {
                case '+':
                    press(&form, QEvent::KeyPress, key);
                    break;
                case '*':
                    press(&form, QEvent::KeyPress, key, true);
                    break;
                case '-':
                    press(&form, QEvent::KeyRelease, key);
                    break;
                default:
                    FAIL() << "bad step " << token;
            }
        }
    }

    EXPECT_EQ(device.HeroRow, seq.hero.row);
    EXPECT_EQ(device.HeroCol, seq.hero.col);
    for (El e : {El::btn_1_nw_down, El::btn_2_ne_down, El::btn_3_sw_down, El::btn_4_se_down,
                 El::btn_game_a_down, El::btn_game_b_down, El::btn_time_down}) {
        const bool wanted =
            std::find(seq.pressed.begin(), seq.pressed.end(), e) != seq.pressed.end();
        EXPECT_EQ(form.lcd().visible(e), wanted) << elementName(e);
    }
    EXPECT_EQ(form.zoom().shownZoom(), seq.zoom);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, KeySequences, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return test::caseName(info.param.name); });

}  // namespace
}  // namespace mr
