/*
 * Drives a device on the virtual clock and turns its state into values a test can compare. Presses
 * call a button's down and up handlers with no virtual time between them, so timers run only when
 * the clock is advanced or fired. Starting a game builds on powering up, and a hero move builds on
 * a post press. The lit, running and sample readings change nothing on the device.
 */
#include "device_fixture.h"

namespace mr {

std::string sampleName(Sample sample) {
    switch (sample) {
        case Sample::Gameover:
            return "Gameover";
        case Sample::Got:
            return "Got";
        case Sample::Miss:
            return "Miss";
        case Sample::Start:
            return "Start";
        case Sample::Moveup:
            return "Moveup";
        case Sample::Movedown:
            return "Movedown";
    }
    return "?";
}

}  // namespace mr

namespace mr::test {

const std::vector<El>& lcdFigures() {
    static const std::vector<El> figures = [] {
        std::vector<El> result;
        // Both loops rely on the declaration order of El: a figure declared outside these two
        // ranges is not reported by lit().
        for (auto i = index(El::im_panel_number_0); i <= index(El::im_hero_27); ++i) {
            const auto e = static_cast<El>(i);
            if (e != El::im_panel_digit_pos_1 && e != El::im_panel_digit_pos_2 &&
                e != El::im_panel_digit_pos_3 && e != El::im_panel_digit_pos_4) {
                result.push_back(e);
            }
        }
        for (auto i = index(El::im_hero_14_down); i <= index(El::im_hero_27_up); ++i) {
            result.push_back(static_cast<El>(i));
        }
        return result;
    }();
    return figures;
}

std::set<std::string> names(const std::vector<El>& elements) {
    std::set<std::string> result;
    for (El e : elements) {
        result.emplace(elementName(e));
    }
    return result;
}

std::vector<Sample> DeviceRig::samples() const {
    std::vector<Sample> result;
    for (const auto& p : sound.played) {
        result.push_back(p.sample);
    }
    return result;
}

std::set<std::string> DeviceRig::lit() const {
    std::set<std::string> result;
    for (El e : lcdFigures()) {
        if (lcd.visible(e)) {
            result.emplace(elementName(e));
        }
    }
    return result;
}

const std::vector<Timer*>& DeviceRig::timers() {
    // Filled on the first call and then reused; the pointers stay valid because they point into
    // this rig's own device and the rig cannot be copied.
    if (m_timers.empty()) {
        m_timers = {&device.Timer_Alarm,      &device.Timer_Clock, &device.Timer_Date,
                    &device.Timer_Fork,       &device.Timer_Game,  &device.Timer_Game_Over,
                    &device.Timer_Game_Start, &device.Timer_Miss};
    }
    return m_timers;
}

std::map<std::string, int> DeviceRig::running() const {
    std::map<std::string, int> result;
    // The cast is needed because timers() may fill its cache, even when called from this const
    // reading.
    for (const Timer* t : const_cast<DeviceRig*>(this)->timers()) {
        if (t->enabled()) {
            result[t->name()] = t->interval();
        }
    }
    return result;
}

void DeviceRig::powerUp() {
    device.DeviceMode = 0;
    device.Gam_Set_Mode();
    pressTime();
}

void DeviceRig::startGame(int mode) {
    powerUp();
    if (mode == 8) {
        pressA();
    } else {
        pressB();
    }
    // Play begins after this wait, so the first tick of Game A comes at 1750 + 500 = 2250 ms.
    clock.advance(1750);
    sound.played.clear();
}

void DeviceRig::pressA() {
    device.Inp_game_a_down();
    device.Inp_game_a_up();
}

void DeviceRig::pressB() {
    device.Inp_game_b_down();
    device.Inp_game_b_up();
}

void DeviceRig::pressTime() {
    device.Inp_time_down();
    device.Inp_time_up();
}

void DeviceRig::pressPost(int post) {
    switch (post) {
        case 1:
            device.Inp_1_nw_down();
            device.Inp_1_nw_up();
            break;
        case 2:
            device.Inp_2_ne_down();
            device.Inp_2_ne_up();
            break;
        case 3:
            device.Inp_3_sw_down();
            device.Inp_3_sw_up();
            break;
        default:
            device.Inp_4_se_down();
            device.Inp_4_se_up();
            break;
    }
}

void DeviceRig::moveHero(int post) {
    pressPost(post);
    clock.advance(70);
}

bool DeviceRig::fireUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        // Tested before each firing, so a condition that already holds fires nothing.
        if (done()) {
            return true;
        }
        if (!clock.fireNext()) {
            return done();
        }
    }
    return done();
}

void DeviceRig::playToGameOver() {
    // A failed ASSERT returns from this function only; the calling test carries on.
    ASSERT_TRUE(fireUntil([this] { return device.DeviceMode == 10; }));
}

}  // namespace mr::test
