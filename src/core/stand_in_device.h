#pragma once
// A device of its own on a virtual clock over the stand-ins, with nothing outside it: the
// contact sheet poses one with a skin loaded into its model, the benchmarks run theirs.

#include "core/device.h"
#include "core/stand_ins.h"
#include "core/virtual_clock.h"

namespace mr {

struct StandInDevice {
    explicit StandInDevice(unsigned seed, const LocalDateTime& at = {})
        : localTime(at), random(seed) {}
    StandInDevice(const StandInDevice&) = delete;
    StandInDevice& operator=(const StandInDevice&) = delete;

    VirtualClock clock;
    LcdModel lcd;
    SilentSound sound;
    NoSettings settings;
    StillClock localTime;
    RepeatableRandom random;
    // Last, as it holds the others.
    Device device{DeviceSeams{clock, lcd, sound, settings, localTime, random}};
};

}  // namespace mr
