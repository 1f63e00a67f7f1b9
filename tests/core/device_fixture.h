#pragma once
// A device on a virtual clock with every seam faked, as the core tests use it.

#include <gtest/gtest.h>

#include "core/device.h"
#include "fakes.h"

namespace mr::test {

class DeviceFixture : public ::testing::Test {
protected:
    DeviceFixture() { dressModel(lcd); }

    // Counts of samples played, in order.
    std::vector<Sample> samples() const {
        std::vector<Sample> result;
        for (const auto& p : sound.played) {
            result.push_back(p.sample);
        }
        return result;
    }

    // Puts the device into a game as the splash window and a short press of Game A or B would.
    void startGame(int mode) {
        device.DeviceMode = 0;
        device.Gam_Set_Mode();
        device.DeviceMode = 1;
        device.Gam_Set_Mode();
        if (mode == 8) {
            device.Inp_game_a_down();
            device.Inp_game_a_up();
        } else {
            device.Inp_game_b_down();
            device.Inp_game_b_up();
        }
        clock.advance(1750);
        sound.played.clear();
    }

    VirtualClock clock;
    LcdModel lcd;
    RecordingSound sound{clock};
    MemorySettings settings;
    FixedClock localTime;
    ScriptedRandom random;
    Device device{DeviceSeams{clock, lcd, sound, settings, localTime, random}};
};

}  // namespace mr::test
