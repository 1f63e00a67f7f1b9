// What the platform choice costs at start: reading a compositor's outputs over a connection of
// our own (a compositor of two outputs in a thread here, and the session's own compositor when
// WAYLAND_DISPLAY names one), and finding Xft.dpi in the X resources.
#include "desktop/platform_choice.h"
#include "desktop/wayland_outputs.h"
#include "wayland_outputs_compositor.h"

#include <benchmark/benchmark.h>

namespace mr {
namespace {

void BM_ReadWaylandOutputs(benchmark::State& state) {
    test::WaylandEnvironment environment("mr-bench-outputs");
    test::OutputsCompositor compositor(
        "mr-bench-outputs", {{{0, 0}, {2560, 1600}, 0, 2, QStringLiteral("DP-1")},
                             {{1280, 0}, {1920, 1080}, 0, 1, QStringLiteral("HDMI-A-1")}});
    if (!compositor.listening()) {
        state.SkipWithError("no socket for the compositor");
        return;
    }
    for (auto _ : state) {
        auto outputs = readWaylandOutputs();
        if (!outputs || outputs->size() != 2) {
            state.SkipWithError("the outputs were not read");
            break;
        }
        benchmark::DoNotOptimize(outputs);
    }
}
BENCHMARK(BM_ReadWaylandOutputs)->Unit(benchmark::kMicrosecond);

// The same against the compositor the session names (WAYLAND_DISPLAY), when there is one.
void BM_ReadWaylandOutputsOfTheSessionCompositor(benchmark::State& state) {
    for (auto _ : state) {
        auto outputs = readWaylandOutputs();
        if (!outputs) {
            state.SkipWithError("the session's compositor did not answer");
            break;
        }
        benchmark::DoNotOptimize(outputs);
    }
}

void BM_XftDpiOfTypicalResources(benchmark::State& state) {
    // What a desktop session's RESOURCE_MANAGER holds: some tens of lines.
    QByteArray resources;
    for (int i = 0; i < 40; ++i) {
        resources += "Xcursor.theme:\tAdwaita\nXft.antialias:\t1\n";
    }
    resources += "Xft.dpi:\t192\n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(xftDpi(resources));
    }
}
BENCHMARK(BM_XftDpiOfTypicalResources)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mr

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        benchmark::RegisterBenchmark("BM_ReadWaylandOutputsOfTheSessionCompositor",
                                     mr::BM_ReadWaylandOutputsOfTheSessionCompositor)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
