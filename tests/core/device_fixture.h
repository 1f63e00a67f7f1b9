#pragma once
// A device on a virtual clock with every seam faked, as the core tests use it, and the readings
// the tests take from it: lit figures by name, running timers, samples played.

#include "core/device.h"
#include "core/lcd/lcd_tables.h"
#include "fakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace mr {

// Readable failure messages for the handheld's own enums.
std::string sampleName(Sample sample);
inline void PrintTo(Sample sample, std::ostream* os) { *os << sampleName(sample); }
inline void PrintTo(El e, std::ostream* os) { *os << elementName(e); }

}  // namespace mr

namespace mr::test {

// Every figure the LCD can light: labels, colon, AM/PM, miss marks, the game area and the hero
// poses, the number pictures too (they must never light). Not the digit slots: once shown they
// stay visible and what they show is read with panelText.
const std::vector<El>& lcdFigures();
std::set<std::string> names(const std::vector<El>& elements);

struct DeviceRig {
    explicit DeviceRig(unsigned seed = 1) : random(seed) { dressModel(lcd); }
    DeviceRig(const DeviceRig&) = delete;
    DeviceRig& operator=(const DeviceRig&) = delete;

    std::vector<Sample> samples() const;
    // Names of the LCD figures now lit.
    std::set<std::string> lit() const;
    // Enabled timers by name, with their intervals.
    std::map<std::string, int> running() const;
    const std::vector<Timer*>& timers();

    // Mode 0, then the clock, as the splash window's start and a first press of Time would.
    void powerUp();
    // The clock, then a short press of Game A (mode 8) or Game B (mode 9) and the 1750 ms wait.
    // Clears the samples played so far.
    void startGame(int mode);
    // A press and release of a front button or of the button of post 1..4.
    void pressA();
    void pressB();
    void pressTime();
    void pressPost(int post);
    // Moves the hero to a post through its button and waits out the 70 ms lock.
    void moveHero(int post);
    // Fires timers one at a time until done() holds; false if it still fails after limit firings.
    bool fireUntil(const std::function<bool()>& done, int limit = 100000);
    // Lets the idle hero lose a game that startGame began, up to the moment mode 10 is entered.
    void playToGameOver();

    VirtualClock clock;
    LcdModel lcd;
    RecordingSound sound{clock};
    MemorySettings settings;
    FixedClock localTime;
    ScriptedRandom random;
    Device device{DeviceSeams{clock, lcd, sound, settings, localTime, random}};

  private:
    std::vector<Timer*> m_timers;
};

class DeviceFixture : public ::testing::Test, public DeviceRig {};

}  // namespace mr::test
