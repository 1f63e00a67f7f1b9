#pragma once
// SDL2, loaded while the program starts instead of with it. Linked directly, SDL and the thirty
// libraries Debian builds it against (the sound servers' clients, their codecs, X and Wayland)
// are loaded and relocated before main, about 7 ms of every start-up; loaded here, on a thread
// of its own, that happens beside the skin's decoding. Only the calls the program makes are
// looked up. For the sound library and the pad reader, the two places SDL is used.

#include "sdl/sdl_preload.h"

#include <SDL.h>

namespace mr::sdl {

#define MR_SDL_FUNCTIONS(X)      \
    X(SetHint)                   \
    X(ResetHint)                 \
    X(InitSubSystem)             \
    X(QuitSubSystem)             \
    X(CreateThread)              \
    X(DetachThread)              \
    X(GetNumAudioDrivers)        \
    X(GetAudioDriver)            \
    X(GetCurrentAudioDriver)     \
    X(RWFromFile)                \
    X(LoadWAV_RW)                \
    X(FreeWAV)                   \
    X(BuildAudioCVT)             \
    X(ConvertAudio)              \
    X(OpenAudioDevice)           \
    X(PauseAudioDevice)          \
    X(CloseAudioDevice)          \
    X(GetAudioDeviceStatus)      \
    X(PumpEvents)                \
    X(PeepEvents)                \
    X(FlushEvents)               \
    X(GameControllerOpen)        \
    X(GameControllerClose)       \
    X(GameControllerGetJoystick) \
    X(JoystickInstanceID)

// SDL's functions by their names without the prefix: api()->OpenAudioDevice(...).
struct Api {
#define MR_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
    MR_SDL_FUNCTIONS(MR_SDL_MEMBER)
#undef MR_SDL_MEMBER
};

// SDL's functions once loaded, waiting for the load when it is still running (and starting it
// when nothing has). Null when SDL cannot be loaded: then there is no sound and no gamepad, and
// one line on stderr says why.
const Api* api();

}  // namespace mr::sdl
