#pragma once
// The start of SDL's loading (see sdl_runtime.h), for the program's start-up.

namespace mr::sdl {

// Starts loading SDL on a thread of its own; later calls do nothing.
void preload();

}  // namespace mr::sdl
