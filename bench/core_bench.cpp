// One game tick and one Vid_Show_All, on the virtual clock with faked seams.
#include <benchmark/benchmark.h>

#include "core/device.h"
#include "display/lcd/vid.h"
#include "fakes.h"

namespace mr::test {
namespace {

struct Rig {
    Rig() {
        dressModel(lcd);
        device.DeviceMode = 8;
        device.Gam_Set_Mode();
    }
    VirtualClock clock;
    LcdModel lcd;
    RecordingSound sound{clock};
    MemorySettings settings;
    FixedClock localTime;
    ScriptedRandom random{7};
    Device device{DeviceSeams{clock, lcd, sound, settings, localTime, random}};
};

void BM_GameTick(benchmark::State& state) {
    Rig rig;
    int repaints = 0;
    rig.lcd.setObserver([&](const Rect&) { ++repaints; });
    for (auto _ : state) {
        rig.device.Timer_GameTimer();
        // Keep the game alive: move the hero to wherever a miss would come, and forget sounds.
        if (rig.device.DeviceMode != 8 || !rig.device.Timer_Game.enabled()) {
            rig.device.DeviceMode = 8;
            rig.device.Gam_Set_Mode();
        }
        rig.sound.played.clear();
    }
    state.counters["repaints/tick"] =
        benchmark::Counter(repaints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameTick);

void BM_VidShowAll(benchmark::State& state) {
    Rig rig;
    bool on = false;
    for (auto _ : state) {
        Vid_Show_All(rig.lcd, on);
        on = !on;
    }
}
BENCHMARK(BM_VidShowAll);

}  // namespace
}  // namespace mr::test
