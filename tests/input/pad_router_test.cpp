// The pads' controls onto the seven buttons, without SDL, on a virtual clock: scripts of presses,
// releases, axis moves, pads going away and the pads stopping to act, and the press and release
// calls they make.

#include "input/pad_router.h"

#include "case_names.h"
#include "fakes.h"
#include "recording_buttons.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace mr::test {
namespace {

using Calls = std::vector<std::string>;

// One row of the table below. The setting comes last and has a default, so rows that use the
// default mapping can leave it out.
struct PadScript {
    const char* what;
    // Tokens, each for pad 1 unless it starts "2:": +name / -name a button pressed / released,
    // axis=value an axis moved, gone the pad unplugged; off / on the pads stop and start acting;
    // ~ 100 ms pass (longer than a single direction's wait for a diagonal).
    const char* steps;
    Calls calls;
    // A settings value "Pad4=b,dpleft", or nothing for the defaults.
    const char* setting = "";

    // Listed and reported by its description and steps, not as raw bytes.
    friend void PrintTo(const PadScript& s, std::ostream* os) { *os << s.what << ": " << s.steps; }
};

// Looks the name up in the same table that the settings lists use, so scripts and settings spell
// the buttons alike.
PadControl buttonNamed(const std::string& name) {
    for (int b = 0; b < kPadButtonCount; ++b) {
        if (padButtonName(b) == name) {
            return padButton(b);
        }
    }
    // Marks the test as failed but does not stop it; the return value only lets the script run on.
    ADD_FAILURE() << "no button " << name;
    return PadControl::A;
}

PadAxis axisNamed(const std::string& name) {
    for (int a = 0; a < kPadAxisCount; ++a) {
        if (padAxisName(static_cast<PadAxis>(a)) == name) {
            return static_cast<PadAxis>(a);
        }
    }
    ADD_FAILURE() << "no axis " << name;
    return PadAxis::LeftX;
}

// Plays one script on a store, recorder, clock and router of its own, so rows cannot affect each
// other and may run in any order.
Calls run(const PadScript& script) {
    MemorySettings settings;
    const std::string setting = script.setting;
    if (!setting.empty()) {
        // Splits at the first '='. For "Pad4=" the value is empty but present, which binds
        // nothing, whereas a missing entry would bring the defaults.
        settings.values[setting.substr(0, setting.find('='))] =
            setting.substr(setting.find('=') + 1);
    }
    RecordingButtons buttons;
    VirtualClock clock;
    // The mapping is read here, so the store has to be filled before this line.
    PadRouter router(buttons, PadMapping::fromSettings(settings), clock);
    std::istringstream steps(script.steps);
    for (std::string token; steps >> token;) {
        int pad = 1;
        // The prefix is cut off first, so the branches below see the same tokens for both pads.
        if (token.rfind("2:", 0) == 0) {
            pad = 2;
            token = token.substr(2);
        }
        if (token == "~") {
            // No router call follows, so a waiting direction has to be pressed by the clock
            // itself: "+dpup" alone gives nothing, "+dpup ~" gives "NW+".
            clock.advance(100);
        } else if (token == "gone") {
            // Presses already made get their releases, but a direction still waiting is forgotten:
            // "+dpup gone ~" makes no call at all.
            router.removePad(pad);
        } else if (token == "off" || token == "on") {
            // Stopping releases what is pressed, yet the router goes on following the controls.
            // After "off +dpleft on", Left counts as held, so "+dpup" makes NW at once. A held
            // button such as A presses nothing on "on" and has to be pressed anew.
            router.setActive(token == "on");
        } else if (token[0] == '+') {
            // Directions are combined within one pad only: Right on pad 1 and Up on pad 2 give
            // "NW+" from Up alone, not "NE+".
            router.press(pad, buttonNamed(token.substr(1)));
        } else if (token[0] == '-') {
            // A release ends a direction's wait early, so that the order of the calls stays right:
            // "+a +dpup -a" gives "SE+", "NW+", "SE-" without any time passing.
            router.release(pad, buttonNamed(token.substr(1)));
        } else if (const auto eq = token.find('='); eq != std::string::npos) {
            // Values run from -32768 to 32767 and half travel is about 16384, so a trigger at
            // 16000 is still up and at 17000 is pressed. Letting go needs a lower value: a stick
            // pressed at 20000 stays pressed at 14000 and 13000 and is released at 12000.
            router.moveAxis(pad, axisNamed(token.substr(0, eq)), std::stoi(token.substr(eq + 1)));
        } else {
            ADD_FAILURE() << "bad step " << token;
        }
    }
    // The calls are copied before the router is destroyed, so a control still held at the end of a
    // script shows its press and no release.
    return buttons.calls;
}

// When a second direction turns a post into a diagonal, the old post is released before the new
// one is pressed: "+dpup ~ +dpright" gives "NW+", "NW-", "NE+". If the post stays the same, as
// with Up and then Left, no call is made. NW is tested first, so Up, Right and Left together end
// on NW. Letting go of one half of a diagonal releases the post and does not press the one that
// the other half would give alone.
const PadScript kScripts[] = {
    // The default mapping.
    {"Start, Back and X are the front buttons",
     "+start -start +back -back +x -x",
     {"Game A+", "Game A-", "Game B+", "Game B-", "Time+", "Time-"}},
    {"the shoulders and Y and A are posts",
     "+leftshoulder -leftshoulder +rightshoulder -rightshoulder +y -y +a -a",
     {"NW+", "NW-", "NE+", "NE-", "NE+", "NE-", "SE+", "SE-"}},
    {"the triggers press past half their travel",
     "lefttrigger=16000 lefttrigger=17000 lefttrigger=0 righttrigger=32767 righttrigger=0",
     {"SW+", "SW-", "SE+", "SE-"}},
    {"other buttons and Guide do nothing",
     "+b -b +guide -guide +leftstick +rightstick +misc1 +paddle1 +touchpad",
     {}},
    // Directions.
    {"Up alone is NW, Down alone SW", "+dpup -dpup +dpdown -dpdown", {"NW+", "NW-", "SW+", "SW-"}},
    {"Left or Right alone does nothing", "+dpleft -dpleft +dpright -dpright", {}},
    {"Up waits a moment for a diagonal", "+dpup", {}},
    {"Up alone presses NW after the wait", "+dpup ~", {"NW+"}},
    {"Right held, then Up: NE, not NW", "+dpright ~ +dpup", {"NE+"}},
    {"Up, then Right at once: NE alone", "+dpup +dpright ~", {"NE+"}},
    {"Up held, then Right: NW hands over to NE", "+dpup ~ +dpright", {"NW+", "NW-", "NE+"}},
    {"Left held, then Up: NW once", "+dpleft ~ +dpup", {"NW+"}},
    {"Up held, then Left: NW kept as it is", "+dpup ~ +dpleft -dpleft -dpup", {"NW+", "NW-"}},
    {"a waiting direction keeps its place in the order",
     "+dpup +a +x -a ~",
     {"NW+", "SE+", "Time+", "SE-"}},
    {"a release goes after the press that waited", "+a +dpup -a", {"SE+", "NW+", "SE-"}},
    {"Down with Left is SW, with Right SE",
     "+dpleft +dpdown -dpdown -dpleft +dpright +dpdown",
     {"SW+", "SW-", "SE+"}},
    {"a diagonal lets go in either order without pressing the post left",
     "+dpright +dpup -dpright -dpup +dpright +dpup -dpup -dpright",
     {"NE+", "NE-", "NE+", "NE-"}},
    {"three directions: NW is tested first", "+dpup +dpright +dpleft", {"NE+", "NE-", "NW+"}},
    {"the left stick makes diagonals past half its travel",
     "leftx=-20000 lefty=-20000 lefty=0 leftx=0",
     {"NW+", "NW-"}},
    {"the left stick short of half its travel does nothing", "leftx=-16000 lefty=-16000", {}},
    {"the left stick alone in one direction does nothing",
     "lefty=-32768 lefty=32767 leftx=32767",
     {"SE+"}},
    {"a stick resting near half travel does not flicker",
     "leftx=20000 lefty=20000 lefty=14000 lefty=16500 lefty=13000 lefty=12000",
     {"SE+", "SE-"}},
    {"the stick flicked through the middle",
     "leftx=-20000 lefty=-20000 lefty=20000",
     {"NW+", "NW-", "SW+"}},
    {"the D-pad and the stick together",
     "+dpup ~ leftx=30000 leftx=0 -dpup",
     {"NW+", "NW-", "NE+", "NE-"}},
    {"the right stick makes no diagonals", "rightx=-30000 righty=-30000", {}},
    // Presses and their releases.
    {"a press seen twice is one press", "+a +a -a -a", {"SE+", "SE-"}},
    {"a release without a press does nothing", "-a -dpup lefttrigger=0", {}},
    {"unplugged mid-press, every press is released",
     "+dpup ~ +dpright +x gone",
     {"NW+", "NW-", "NE+", "Time+", "NE-", "Time-"}},
    {"unplugged while a direction waits: no press, no release", "+dpup gone ~", {}},
    {"a pad plugged in again starts afresh", "+a gone -a +a", {"SE+", "SE-", "SE+"}},
    {"two pads make no diagonal between them", "+dpright 2:+dpup ~", {"NW+"}},
    {"two pads press and release on their own",
     "+a 2:+a -a 2:+start 2:gone",
     {"SE+", "SE+", "SE-", "Game A+", "SE-", "Game A-"}},
    // Acting.
    {"stopping releases what is held", "+a +dpleft +dpdown off", {"SE+", "SW+", "SW-", "SE-"}},
    {"a press while stopped does nothing, nor its release", "off +a -a on", {}},
    {"a control held through a stop presses nothing until pressed anew",
     "+a off on -a +a",
     {"SE+", "SE-", "SE+"}},
    {"a direction held through a stop makes a diagonal with a new one",
     "off +dpleft on +dpup",
     {"NW+"}},
    {"stopped while a direction waits: no press", "+dpup off ~ on ~", {}},
    // The mapping in the settings store.
    {"Pad4=b,dpleft: B and Left drive NW",
     "+b -b +dpleft -dpleft +dpup -dpup +leftshoulder",
     {"NW+", "NW-", "NW+", "NW-"},
     "Pad4=b,dpleft"},
    {"Pad4=b,dpleft: the diagonal still wins over Left",
     "+dpleft +dpdown",
     {"SW+"},
     "Pad4=b,dpleft"},
    {"Pad4=b,dpleft: Left held alone hands over to the diagonal",
     "+dpleft ~ +dpdown",
     {"NW+", "NW-", "SW+"},
     "Pad4=b,dpleft"},
    {"an unknown name is skipped", "+b +a", {"NW+", "SE+"}, "Pad4=nosuchbutton, B"},
    {"an empty value binds nothing", "+dpup +leftshoulder", {}, "Pad4="},
    {"a control in two lists drives the lower binding", "+a -a", {"Game A+", "Game A-"}, "Pad1=a"},
    {"a stick half by name", "leftx=-30000 leftx=30000 ~", {"NE+"}, "Pad5=+leftx"},
};

class PadScripts : public ::testing::TestWithParam<PadScript> {};

// Compares the whole list, so an extra call or a changed order fails as surely as a missing one.
TEST_P(PadScripts, CallThePressesAndReleases) { EXPECT_EQ(run(GetParam()), GetParam().calls); }

// Each test is named after its row's description. Googletest wants these names to be unique, so a
// new row needs a description that differs from the others.
INSTANTIATE_TEST_SUITE_P(PadRouter, PadScripts, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return caseName(info.param.what); });

}  // namespace
}  // namespace mr::test
