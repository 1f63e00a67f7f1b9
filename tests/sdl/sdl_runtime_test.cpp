// SDL loaded at run time: every function the program calls is found, once, in the library the
// linker would have bound.

#include "sdl/sdl_runtime.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace mr::sdl {
namespace {

TEST(SdlRuntime, FindsEveryFunctionTheProgramCallsInSdlItself) {
    preload();
    const Api* first = api();
    ASSERT_NE(first, nullptr);
    preload();
    EXPECT_EQ(api(), first) << "loaded once";
#define MR_SDL_CHECK(name) \
    EXPECT_EQ(reinterpret_cast<void*>(first->name), dlsym(RTLD_DEFAULT, "SDL_" #name)) << #name;
    MR_SDL_FUNCTIONS(MR_SDL_CHECK)
#undef MR_SDL_CHECK
    EXPECT_NE(first->SetHint, nullptr);
    // A call through the table reaches the library.
    EXPECT_GT(first->GetNumAudioDrivers(), 0);
}

}  // namespace
}  // namespace mr::sdl
