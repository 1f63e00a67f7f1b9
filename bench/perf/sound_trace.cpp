// Loaded into the program with LD_PRELOAD by scripts/perf: notes the moment of every sample
// started through SDL_mixer, so game ticks can be timed without touching the program. The
// samples are named by their order of loading (the program loads them in a fixed order).
// MR_SOUND_TRACE names the file; each line is "CLOCK_MONOTONIC-ns sample-number".

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <vector>

namespace {

std::mutex g_lock;
std::vector<const void*> g_chunks;
std::FILE* g_trace = nullptr;

std::FILE* trace() {
    if (g_trace == nullptr) {
        if (const char* path = std::getenv("MR_SOUND_TRACE")) {
            g_trace = std::fopen(path, "w");
        }
    }
    return g_trace;
}

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void* Mix_QuickLoad_RAW(std::uint8_t* mem, std::uint32_t len) {
    static auto real = next<void* (*)(std::uint8_t*, std::uint32_t)>("Mix_QuickLoad_RAW");
    void* chunk = real(mem, len);
    std::lock_guard<std::mutex> hold(g_lock);
    g_chunks.push_back(chunk);
    return chunk;
}

int Mix_PlayChannel(int channel, void* chunk, int loops) {
    static auto real = next<int (*)(int, void*, int)>("Mix_PlayChannel");
    const long long now = monotonicNs();
    {
        std::lock_guard<std::mutex> hold(g_lock);
        int number = -1;
        for (std::size_t i = 0; i < g_chunks.size(); ++i) {
            if (g_chunks[i] == chunk) {
                number = static_cast<int>(i);
            }
        }
        if (std::FILE* f = trace()) {
            std::fprintf(f, "%lld %d\n", now, number);
            std::fflush(f);
        }
    }
    return real(channel, chunk, loops);
}

}  // extern "C"
