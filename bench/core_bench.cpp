// The device's hot paths on the virtual clock with empty seams: one game tick on a busy board,
// the power-up pattern, the score display, and a whole game from the choice to the clock.
#include "core/lcd/lcd_tables.h"
#include "core/lcd/vid.h"
#include "core/stand_in_device.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace mr {
namespace {

// A picture that is only a size, as the device sees every picture.
class PlainPicture final : public Picture {
  public:
    int width() const override { return 5; }
    int height() const override { return 5; }
};

// Every element a picture of its own and an area, as a skin gives them: the change observer
// needs the area, and the digit slots copy the number pictures.
void dressModel(LcdModel& lcd) {
    for (std::size_t i = 0; i < kElementCount; ++i) {
        const auto e = static_cast<El>(i);
        lcd.setPicture(e, std::make_shared<PlainPicture>());
        if (lcd[e].rect.isEmpty()) {
            lcd.setRect(e, Rect{static_cast<int>(i) * 5, 10, 5, 5});
        }
    }
}

struct Rig : StandInDevice {
    // In game A as the buttons start it: power-up, clock, a short press, the wait.
    Rig() : StandInDevice(7) {
        dressModel(lcd);
        device.Gam_Set_Mode();
        device.Inp_time_down();
        device.Inp_time_up();
        device.Inp_game_a_down();
        device.Inp_game_a_up();
        clock.advance(1750);
    }
};

// Stands the hero at the post where an uncaught item waits, so the game never ends and the
// board stays as crowded as the level allows.
void keepAlive(Device& d) {
    for (const auto& post : kPosts) {
        if (d.Board(post.row, post.col) == 1) {
            d.HeroRow = post.row;
            d.HeroCol = post.col;
            return;
        }
    }
}

void BM_GameTick(benchmark::State& state) {
    Rig rig;
    int repaints = 0;
    rig.lcd.setObserver([&](El, const Rect&) { ++repaints; });
    long items = 0;
    for (auto _ : state) {
        keepAlive(rig.device);
        rig.device.Timer_GameTimer();
        for (int c = 1; c <= 10; ++c) {
            items += (rig.device.Board(1, c) != 0) + (rig.device.Board(2, c) != 0);
        }
    }
    state.counters["repaints/tick"] =
        benchmark::Counter(repaints, benchmark::Counter::kAvgIterations);
    state.counters["items/tick"] =
        benchmark::Counter(static_cast<double>(items), benchmark::Counter::kAvgIterations);
    state.counters["score"] = rig.device.Score;
}
BENCHMARK(BM_GameTick);

void BM_VidShowAll(benchmark::State& state) {
    Rig rig;
    int repaints = 0;
    rig.lcd.setObserver([&](El, const Rect&) { ++repaints; });
    bool on = false;
    for (auto _ : state) {
        Vid_Show_All(rig.lcd, on);
        on = !on;
    }
    state.counters["repaints/call"] =
        benchmark::Counter(repaints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VidShowAll);

void BM_VidShowPanelScore(benchmark::State& state) {
    Rig rig;
    int value = 0;
    for (auto _ : state) {
        Vid_Show_Panel_Score(rig.lcd, value, true);
        value = (value + 7) % 20000;
    }
}
BENCHMARK(BM_VidShowPanelScore);

// A game of an idle hero, from the press of Game A to the clock 30 s after the game over, run
// on the virtual clock: every firing of every timer.
void BM_WholeIdleGame(benchmark::State& state) {
    Rig rig;
    long firings = 0;
    for (auto _ : state) {
        rig.device.DeviceMode = 1;
        rig.device.Gam_Set_Mode();
        rig.device.Inp_game_a_down();
        rig.device.Inp_game_a_up();
        while (rig.device.DeviceMode != 1) {
            rig.clock.fireNext();
            ++firings;
        }
    }
    state.counters["firings/game"] =
        benchmark::Counter(static_cast<double>(firings), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeIdleGame);

}  // namespace
}  // namespace mr
