// One instance of the handheld ending game after game A on a shared settings file, through the
// real store and the device's own game-over step, for the tests of several instances at once.
// Usage:
//   game_over_writer PATH FIRST STEP COUNT
// It waits for a line on its standard input (so that several start together), then ends COUNT
// games with the scores FIRST, FIRST + STEP, ..., each a new record for this instance, and prints
// "best N": the record this instance shows at the end.

#include "core/device.h"
#include "core/lcd/lcd_model.h"
#include "core/virtual_clock.h"
#include "fakes.h"
#include "settings/settings_file.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: game_over_writer PATH FIRST STEP COUNT\n");
        return 2;
    }
    const int first = std::atoi(argv[2]);
    const int step = std::atoi(argv[3]);
    const int count = std::atoi(argv[4]);
    mr::SettingsFile store(QString::fromLocal8Bit(argv[1]));
    // No event loop to retry from: each game over waits for the others as long as it takes.
    store.setLockWait(std::chrono::seconds(60));
    mr::VirtualClock clock;
    mr::LcdModel lcd;
    mr::test::dressModel(lcd);
    mr::test::RecordingSound sound{clock};
    mr::test::FixedClock localTime;
    mr::test::ScriptedRandom random;
    mr::Device device{mr::DeviceSeams{clock, lcd, sound, store, localTime, random}};
    device.readHiScores();

    char go[16];
    if (!std::fgets(go, sizeof go, stdin)) {
        return 1;
    }
    for (int n = 0; n < count; ++n) {
        // Game A ends: the step of the game-over sequence that keeps a record.
        device.DeviceMode = 8;
        device.Score = first + n * step;
        device.Phase = 2;
        device.Timer_Game_OverTimer();
    }
    std::printf("best %d\n", device.HiScoreA);
    return 0;
}
