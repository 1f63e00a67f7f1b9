#include "sdl/sdl_runtime.h"

#include <dlfcn.h>

#include <cstdio>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <type_traits>

namespace mr::sdl {

namespace {

constexpr const char* kLibrary = "libSDL2-2.0.so.0";
constexpr const char* kProgramName = "Moon Rambler";

std::unique_ptr<const Api> load() {
    // Global and looked up in the global scope, the way the linker would bind it: a library
    // preloaded in front of SDL (the end-to-end tests' virtual pad) still comes first.
    if (dlopen(kLibrary, RTLD_NOW | RTLD_GLOBAL) == nullptr) {
        std::fprintf(stderr, "moonrambler: no sound and no gamepads: %s\n", dlerror());
        return nullptr;
    }
    auto api = std::make_unique<Api>();
    bool complete = true;
    const auto resolve = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            dlsym(RTLD_DEFAULT, name));
        if (function == nullptr) {
            std::fprintf(stderr, "moonrambler: no sound and no gamepads: %s has no %s\n", kLibrary,
                         name);
            complete = false;
        }
    };
#define MR_SDL_RESOLVE(name)              \
    if (complete) {                       \
        resolve(api->name, "SDL_" #name); \
    }
    MR_SDL_FUNCTIONS(MR_SDL_RESOLVE)
#undef MR_SDL_RESOLVE
    if (!complete) {
        return nullptr;
    }
    // Before any of its subsystems starts: without it SDL installs its own SIGINT/SIGTERM
    // handlers and the program no longer ends on them.
    api->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A sound server's mixer lists the program's stream under this name, as the desktop entry
    // names the program, instead of the executable's file name.
    api->SetHint(SDL_HINT_APP_NAME, kProgramName);
    api->SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, kProgramName);
    // The library stays loaded for the life of the process, as a linked one would.
    return api;
}

struct Loading {
    std::once_flag started;
    std::shared_future<std::unique_ptr<const Api>> result;
};

Loading& loading() {
    static Loading instance;
    return instance;
}

}  // namespace

void preload() {
    Loading& l = loading();
    std::call_once(l.started, [&l] {
        try {
            l.result = std::async(std::launch::async, load).share();
        } catch (const std::system_error&) {
            // No thread to spare: the first caller of api() loads it.
            l.result = std::async(std::launch::deferred, load).share();
        }
    });
}

const Api* api() {
    preload();
    return loading().result.get().get();
}

}  // namespace mr::sdl
