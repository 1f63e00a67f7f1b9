#include "sound/sdl_runtime.h"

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
    // The library stays loaded for the life of the process, as a linked one would.
    return complete ? std::move(api) : nullptr;
}

struct Loading {
    std::once_flag started;
    std::shared_future<std::shared_ptr<const Api>> result;
};

Loading& loading() {
    static Loading instance;
    return instance;
}

}  // namespace

void preload() {
    Loading& l = loading();
    std::call_once(l.started, [&l] {
        const auto task = [] { return std::shared_ptr<const Api>(load()); };
        try {
            l.result = std::async(std::launch::async, task).share();
        } catch (const std::system_error&) {
            // No thread to spare: the first caller of api() loads it.
            l.result = std::async(std::launch::deferred, task).share();
        }
    });
}

const Api* api() {
    preload();
    return loading().result.get().get();
}

}  // namespace mr::sdl
