// Loaded into the real program with LD_PRELOAD by the end-to-end scenarios and scripts/perf, never
// shipped: plays a gamepad from inside the process, as SDL's virtual game controller. The program
// pumps SDL's events itself; each of its SDL_PumpEvents calls comes here first and carries out at
// most one command from the file MR_VIRTUAL_PAD names, so that SDL sees every change in its own
// update. Commands, one a line, appended by the scenario while the program runs:
//     attach                    plug a pad in
//     detach                    pull it out
//     press NAME / release NAME a button or trigger, by SDL's name ("a", "dpup", "lefttrigger")
//     axis NAME VALUE           a stick's axis to -32768..32767
// A button command waits until the program has opened the pad. The number of commands carried out
// so far is written to the file named by MR_VIRTUAL_PAD with ".done" appended. With
// MR_VIRTUAL_PAD_FAIL_INIT=1 the game-controller subsystem refuses to start instead, and each
// refusal is noted in that file with ".refused" appended.

#include "sdl_virtual_pad.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Player {
    std::string path;
    std::streamoff offset = 0;
    std::string pending;  // read but not yet complete or not yet carried out
    long done = 0;
    long long lastRead = -1;  // ms
    SDL_Joystick* joystick = nullptr;
};

Player& player() {
    static Player p = [] {
        Player made;
        if (const char* path = std::getenv("MR_VIRTUAL_PAD")) {
            made.path = path;
        }
        return made;
    }();
    return p;
}

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

long long monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void readNewLines(Player& p) {
    // The file is looked at every 50 ms at most, so that measuring the program with a pad
    // plugged in (scripts/perf) does not count our reading at each of its pumps.
    const long long now = monotonicMs();
    if (p.lastRead >= 0 && now - p.lastRead < 50) {
        return;
    }
    p.lastRead = now;
    std::ifstream file(p.path, std::ios::binary);
    if (!file) {
        return;
    }
    file.seekg(p.offset);
    std::string chunk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    p.offset += static_cast<std::streamoff>(chunk.size());
    p.pending += chunk;
}

// Carries out one command; false when it has to wait for the program to open the pad.
bool carryOut(Player& p, const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    std::string name;
    int value = 0;
    words >> verb >> name >> value;
    if (verb == "attach") {
        if (p.joystick == nullptr) {
            p.joystick = mr::test::plugVirtualPad("Moon Rambler virtual pad");
        }
        return true;
    }
    if (verb == "detach") {
        mr::test::unplugVirtualPad(p.joystick);
        return true;
    }
    if (p.joystick == nullptr) {
        return true;  // nothing plugged in: the command has nothing to act on
    }
    if (SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(p.joystick)) == nullptr) {
        return false;
    }
    if (verb == "press" || verb == "release") {
        mr::test::setVirtualControl(p.joystick, name, verb == "press");
    } else if (verb == "axis") {
        mr::test::moveVirtualAxis(p.joystick, name, value);
    }
    return true;
}

void writeDone(const Player& p) {
    const std::string done = p.path + ".done";
    const std::string temporary = done + ".new";
    if (std::FILE* f = std::fopen(temporary.c_str(), "w")) {
        std::fprintf(f, "%ld\n", p.done);
        std::fclose(f);
        std::rename(temporary.c_str(), done.c_str());
    }
}

void step() {
    Player& p = player();
    if (p.path.empty() || SDL_WasInit(SDL_INIT_JOYSTICK) == 0) {
        return;
    }
    if (p.pending.find('\n') == std::string::npos) {
        readNewLines(p);
    }
    const auto end = p.pending.find('\n');
    if (end == std::string::npos) {
        return;
    }
    if (carryOut(p, p.pending.substr(0, end))) {
        p.pending.erase(0, end + 1);
        ++p.done;
        writeDone(p);
    }
}

}  // namespace

extern "C" {

void SDL_PumpEvents(void) {
    static auto real = next<void (*)(void)>("SDL_PumpEvents");
    step();
    real();
}

int SDL_InitSubSystem(Uint32 flags) {
    static auto real = next<int (*)(Uint32)>("SDL_InitSubSystem");
    const char* fail = std::getenv("MR_VIRTUAL_PAD_FAIL_INIT");
    if ((flags & SDL_INIT_GAMECONTROLLER) != 0 && fail != nullptr && std::string(fail) == "1") {
        if (std::FILE* f = std::fopen((player().path + ".refused").c_str(), "a")) {
            std::fputs("refused\n", f);
            std::fclose(f);
        }
        return SDL_SetError("game controllers refused by the test");
    }
    return real(flags);
}

}  // extern "C"
