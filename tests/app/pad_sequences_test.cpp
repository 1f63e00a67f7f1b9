// Gamepads through the real main window: SDL's virtual game controllers, plugged in, pressed and
// unplugged from the test, read by the window's own pad reader on the virtual clock. Which of the
// device's press and release operations they call is read off the pressed pictures (each press
// lights its button's picture, each release hides it) and the hero's post. The game is in play
// with its tick stopped, so only the device's 70 ms move lock runs besides the pads.

#include "app/main_window.h"
#include "case_names.h"
#include "core/lcd/lcd_tables.h"
#include "core/virtual_clock.h"
#include "fakes.h"
#include "main_window_fixture.h"
#include "sdl_virtual_pad.h"
#include "windows/keys_form.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <array>
#include <memory>
#include <sstream>

namespace mr {
namespace {

class VirtualPad {
  public:
    VirtualPad() : m_joystick(test::plugVirtualPad("Moon Rambler test pad")) {}
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool attached() const { return m_joystick != nullptr; }
    void set(const std::string& name, bool down) {
        EXPECT_TRUE(test::setVirtualControl(m_joystick, name, down)) << name;
    }
    void move(const std::string& axis, int value) {
        EXPECT_TRUE(test::moveVirtualAxis(m_joystick, axis, value)) << axis;
    }
    void unplug() { test::unplugVirtualPad(m_joystick); }

  private:
    SDL_Joystick* m_joystick;
};

struct PadSequence {
    const char* name;
    const char* settings;  // "Pad4=b,dpleft" ...
    // Tokens, for the first pad unless they start "2:": +name / -name a button or trigger pressed
    // or released, axis=value a stick moved, unplug the pad pulled out; keys opens the key
    // settings dialog, close leaves it by Escape; away / back the program stops and starts being
    // the active application; ~ 100 ms pass. Each other token is followed by one pump of the pads.
    const char* steps;
    // The operations called, in order: "NW+" a press, "NW-" a release. Within one step the
    // releases come first, each group in binding order.
    std::vector<std::string> calls;
    Post hero;  // where the hero stands at the end

    // Listed and reported by its name and steps, not as raw bytes.
    friend void PrintTo(const PadSequence& s, std::ostream* os) {
        *os << s.name << ": " << s.steps;
    }
};

const PadSequence kSequences[] = {
    // Each default button, shoulder and trigger.
    {"Start is Game A", "", "+start -start", {"Game A+", "Game A-"}, {2, 7}},
    {"Back is Game B", "", "+back -back", {"Game B+", "Game B-"}, {2, 7}},
    {"X is Time", "", "+x -x", {"Time+", "Time-"}, {2, 7}},
    {"Left shoulder is NW", "", "+leftshoulder -leftshoulder", {"NW+", "NW-"}, {1, 4}},
    {"Y is NE", "", "+y -y", {"NE+", "NE-"}, {1, 7}},
    {"Right shoulder is NE", "", "+rightshoulder -rightshoulder", {"NE+", "NE-"}, {1, 7}},
    {"Left trigger is SW", "", "+lefttrigger -lefttrigger", {"SW+", "SW-"}, {2, 4}},
    {"A is SE", "", "+y -y ~ +a -a", {"NE+", "NE-", "SE+", "SE-"}, {2, 7}},
    {"Right trigger is SE",
     "",
     "+y -y ~ +righttrigger -righttrigger",
     {"NE+", "NE-", "SE+", "SE-"},
     {2, 7}},
    {"B and the sticks' buttons do nothing", "", "+b +leftstick +rightstick ~", {}, {2, 7}},
    // The D-pad alone.
    {"Up alone is NW", "", "+dpup ~ -dpup", {"NW+", "NW-"}, {1, 4}},
    {"Down alone is SW", "", "+dpdown ~ -dpdown", {"SW+", "SW-"}, {2, 4}},
    {"Left alone does nothing", "", "+dpleft ~ -dpleft", {}, {2, 7}},
    {"Right alone does nothing", "", "+y -y ~ +dpright ~ -dpright", {"NE+", "NE-"}, {1, 7}},
    // Each diagonal in both orders.
    {"Left then Up is NW", "", "+dpleft +dpup ~", {"NW+"}, {1, 4}},
    {"Up then Left is NW", "", "+dpup +dpleft ~", {"NW+"}, {1, 4}},
    {"Right then Up is NE", "", "+dpright +dpup ~", {"NE+"}, {1, 7}},
    {"Up then Right is NE, not NW", "", "+dpup +dpright ~", {"NE+"}, {1, 7}},
    {"Left then Down is SW", "", "+dpleft +dpdown ~", {"SW+"}, {2, 4}},
    {"Down then Left is SW", "", "+dpdown +dpleft ~", {"SW+"}, {2, 4}},
    {"Right then Down is SE", "", "+y -y ~ +dpright +dpdown ~", {"NE+", "NE-", "SE+"}, {2, 7}},
    {"Down then Right is SE", "", "+y -y ~ +dpdown +dpright ~", {"NE+", "NE-", "SE+"}, {2, 7}},
    {"Up held, Right later: NW, then NE", "", "+dpup ~ +dpright ~", {"NW+", "NW-", "NE+"}, {1, 7}},
    {"a diagonal let go Right first presses nothing more",
     "",
     "+dpright +dpup ~ -dpright ~ -dpup ~",
     {"NE+", "NE-"},
     {1, 7}},
    // The left stick.
    {"the stick past half travel makes NW",
     "",
     "leftx=-20000 lefty=-20000 ~ lefty=0",
     {"NW+", "NW-"},
     {1, 4}},
    {"the stick past half travel makes SW", "", "lefty=30000 leftx=-30000 ~", {"SW+"}, {2, 4}},
    {"the stick short of half travel does nothing", "", "leftx=-16000 lefty=-16000 ~", {}, {2, 7}},
    {"the stick alone upwards does nothing", "", "lefty=-32768 ~", {}, {2, 7}},
    // Pads coming and going.
    {"a pad unplugged mid-press releases", "", "+y unplug ~", {"NE+", "NE-"}, {1, 7}},
    {"a pad unplugged holding a diagonal releases it once",
     "",
     "+dpleft +dpup +x ~ unplug ~",
     {"NW+", "Time+", "Time-", "NW-"},
     {1, 4}},
    {"two pads drive the device side by side",
     "",
     "+y ~ 2:+a 2:-a ~ -y",
     {"NE+", "SE+", "SE-", "NE-"},
     {2, 7}},
    {"two pads make no diagonal between them", "", "+dpright 2:+dpup ~", {"NW+"}, {1, 4}},
    {"the second pad unplugged releases only its own",
     "",
     "+y 2:+start 2:unplug ~ -y",
     {"NE+", "Game A+", "Game A-", "NE-"},
     {1, 7}},
    // Where the pads do not act.
    {"a press while the key dialog is open does nothing", "", "keys +y -y close ~", {}, {2, 7}},
    {"opening the key dialog releases what is held",
     "",
     "+y keys ~ -y close ~",
     {"NE+", "NE-"},
     {1, 7}},
    {"a button held through the dialog acts when pressed anew",
     "",
     "keys +y close ~ -y ~ +y",
     {"NE+"},
     {1, 7}},
    {"a press while another program is active does nothing", "", "away +y -y back ~", {}, {2, 7}},
    {"going to another program releases what is held",
     "",
     "+y away -y back",
     {"NE+", "NE-"},
     {1, 7}},
    // The settings store's mapping.
    {"Pad4=b,dpleft: B and Left drive NW, Up and the shoulder no longer",
     "Pad4=b,dpleft",
     "+b -b ~ +a -a ~ +dpleft ~ -dpleft ~ +dpup ~ -dpup +leftshoulder -leftshoulder",
     {"NW+", "NW-", "SE+", "SE-", "NW+", "NW-"},
     {1, 4}},
    {"Pad4=b,dpleft: Down with Left is still SW",
     "Pad4=b,dpleft",
     "+dpleft +dpdown ~",
     {"SW+"},
     {2, 4}},
    {"an unknown name is ignored",
     "Pad6=nosuchbutton,b",
     "+b -b ~ +dpdown ~ -dpdown",
     {"SW+", "SW-"},
     {2, 4}},
};

constexpr std::array<std::pair<El, const char*>, kButtonCount> kPressed{{
    {El::btn_game_a_down, "Game A"},
    {El::btn_game_b_down, "Game B"},
    {El::btn_time_down, "Time"},
    {El::btn_1_nw_down, "NW"},
    {El::btn_2_ne_down, "NE"},
    {El::btn_3_sw_down, "SW"},
    {El::btn_4_se_down, "SE"},
}};

class PadWindow : public ::testing::Test, protected test::MainWindowFolders {
  protected:
    void SetUp() override {
        // The test's own hold on the joysticks, for attaching its virtual pads.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        writeConfig("[Common]\nSkinDir=" + program.path().toStdString() + "/Graphics/Skin\n");
    }

    void TearDown() override {
        pads.clear();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    std::unique_ptr<TForm1> create(const std::string& setting) {
        storeSetting("FullscreenMode", "0");
        storeSettingLine(setting);
        return std::make_unique<TForm1>(services(&clock, &random));
    }

    std::vector<std::string> pressedNow(TForm1& form) {
        std::vector<std::string> lit;
        for (const auto& [element, name] : kPressed) {
            if (form.lcd().visible(element)) {
                lit.emplace_back(name);
            }
        }
        return lit;
    }

    VirtualClock clock;
    test::ScriptedRandom random;
    std::vector<std::unique_ptr<VirtualPad>> pads;
};

class PadSequences : public PadWindow, public ::testing::WithParamInterface<PadSequence> {};

// Without a pad the reader only looks for one a few times a second; with one it reads quickly,
// but only while the pads act.
TEST_F(PadWindow, PumpsQuicklyOnlyWithAPadThatActs) {
    auto form = create("");
    TKeysForm keys(form->keys(), form.get());
    form->show();
    form->activateWindow();
    QCoreApplication::processEvents();
    const Timer& pump = form->pads().reader().pumpTimer();
    clock.advance(1000);
    EXPECT_FALSE(pump.enabled()) << "the pads are looked for before the device starts";

    form->startDevice();
    clock.advance(1);
    EXPECT_TRUE(form->pads().reader().available());
    EXPECT_TRUE(pump.enabled());
    EXPECT_EQ(pump.interval(), PadReader::kSearchInterval);

    pads.push_back(std::make_unique<VirtualPad>());
    clock.advance(PadReader::kSearchInterval);
    EXPECT_EQ(form->pads().reader().padCount(), 1);
    EXPECT_EQ(pump.interval(), PadReader::kReadInterval);

    keys.openDialog();
    EXPECT_EQ(pump.interval(), PadReader::kSearchInterval);
    keys.FormKeyDown(27);
    EXPECT_EQ(pump.interval(), PadReader::kReadInterval);

    pads.front()->unplug();
    clock.advance(PadReader::kReadInterval);
    EXPECT_EQ(form->pads().reader().padCount(), 0);
    EXPECT_EQ(pump.interval(), PadReader::kSearchInterval);
}

TEST_P(PadSequences, CallTheOperationsTheyShould) {
    const PadSequence& seq = GetParam();
    auto form = create(seq.settings);
    TKeysForm keys(form->keys(), form.get());
    form->show();
    form->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    ASSERT_TRUE(form->pads().acting());

    form->startDevice();
    Device& device = form->device();
    test::holdTheGameWithTheHeroAtPost4(device, clock);

    const int padCount = std::string(seq.steps).find("2:") != std::string::npos ? 2 : 1;
    for (int i = 0; i < padCount; ++i) {
        pads.push_back(std::make_unique<VirtualPad>());
        ASSERT_TRUE(pads.back()->attached()) << SDL_GetError();
    }
    clock.advance(PadReader::kSearchInterval);
    ASSERT_EQ(form->pads().reader().padCount(), padCount);

    std::vector<std::string> calls;
    std::istringstream steps(seq.steps);
    for (std::string token; steps >> token;) {
        const std::vector<std::string> before = pressedNow(*form);
        if (token == "~") {
            clock.advance(100);
        } else {
            VirtualPad* pad = pads.front().get();
            if (token.rfind("2:", 0) == 0) {
                pad = pads.at(1).get();
                token = token.substr(2);
            }
            if (token == "unplug") {
                pad->unplug();
            } else if (token == "keys") {
                keys.openDialog();
            } else if (token == "close") {
                keys.FormKeyDown(27);
            } else if (token == "away" || token == "back") {
                // What Qt announces when another program's window takes the focus, and back.
                emit qApp->applicationStateChanged(token == "away" ? Qt::ApplicationInactive
                                                                   : Qt::ApplicationActive);
            } else if (token[0] == '+' || token[0] == '-') {
                pad->set(token.substr(1), token[0] == '+');
            } else if (const auto eq = token.find('='); eq != std::string::npos) {
                pad->move(token.substr(0, eq), std::stoi(token.substr(eq + 1)));
            } else {
                FAIL() << "bad step " << token;
            }
            clock.advance(PadReader::kReadInterval);
        }
        // Released pictures first: a release and a press in one step come in that order.
        const std::vector<std::string> after = pressedNow(*form);
        for (const std::string& name : before) {
            if (std::find(after.begin(), after.end(), name) == after.end()) {
                calls.push_back(name + "-");
            }
        }
        for (const std::string& name : after) {
            if (std::find(before.begin(), before.end(), name) == before.end()) {
                calls.push_back(name + "+");
            }
        }
    }
    EXPECT_EQ(calls, seq.calls);
    EXPECT_EQ(device.HeroRow, seq.hero.row);
    EXPECT_EQ(device.HeroCol, seq.hero.col);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, PadSequences, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return test::caseName(info.param.name); });

}  // namespace
}  // namespace mr
