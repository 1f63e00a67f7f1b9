#pragma once
// The handheld as the program assembles it: the device with its LCD model, timers and seams, the
// sound, the settings store, the key bindings and the routes of keys, clicks and pads onto the
// buttons. The main window holds one and keeps the events, the menus, the zoom and the window.

#include "app/qt_timer_driver.h"
#include "app/system_seams.h"
#include "core/device.h"
#include "core/lcd/lcd_model.h"
#include "input/hotspot_mouse.h"
#include "input/key_bindings.h"
#include "input/keyboard_input.h"
#include "input/pad_input.h"
#include "settings/settings_file.h"
#include "skin/skin_folders.h"
#include "sound/sdl_sound_library.h"
#include "sound/sound_output.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace mr {

class Handheld final {
  public:
    struct Services {
        // Shows a modal error message; the program binds QMessageBox, tests record it.
        std::function<void(const QString& text)> showError;
        // Tells the application to end as soon as its event loop runs.
        std::function<void(int exitCode)> terminate;
        // The settings store path; empty means the user's configuration folder.
        QString settingsPath;
        // Tests may run the device on a virtual clock with their own time and draws; left empty,
        // the program uses Qt's timers, the system clock and a generator seeded at start.
        TimerDriver* timers = nullptr;
        LocalClock* localClock = nullptr;
        RandomSource* random = nullptr;
    };

    // Opens the settings store and builds the device; the sounds are looked for in folders,
    // which must outlive the handheld.
    Handheld(Services services, const SkinFolders& folders);
    Handheld(const Handheld&) = delete;
    Handheld& operator=(const Handheld&) = delete;

    // The device's share of the main window's creation, after the skin is loaded: the bindings
    // read and written back with their hints, the high scores read, every held button and arrow
    // cleared and mode 0 recorded but not applied. Then the pads, which act while window is
    // enabled.
    void startUp(QWidget& window);
    // Applies mode 0, every segment lit, and starts looking for pads.
    void startDevice();
    // "Reset Hiscores": both high scores 0, in memory and in the store.
    void resetHiScores();
    // The close steps: the samples released and the sound library closed, whether or not sound
    // was ever started. The settings store wrote every value when it changed.
    void release();

    TimerDriver& timers();
    Device& device() { return m_device; }
    LcdModel& lcd() { return m_lcd; }
    const LcdModel& lcd() const { return m_lcd; }
    SettingsStore& settings() { return *m_settings; }
    sound::SoundOutput& sound() { return m_sound; }
    KeyConfig& keys() { return m_keys; }
    KeyboardInput& keyboard() { return m_keyboard; }
    HotspotMouse& mouse() { return m_mouse; }
    PadInput& pads() { return *m_pads; }

  private:
    // Binds the sound layer's failure path to the program's message box and event loop.
    class SoundFailure final : public sound::SoundFailureReporter {
      public:
        explicit SoundFailure(const Services& services) : m_services(services) {}
        void showError(std::string_view title, std::string_view text) override;
        void endApplication() override;

      private:
        const Services& m_services;
    };

    // The parts in the order they are built; each is built from those above it and goes before
    // them. The timers, the LCD model, the store and the sound come before the device, which
    // runs on them and detaches its timers when it goes.
    Services m_services;
    const SkinFolders& m_folders;
    QtTimerDriver m_timers;
    LcdModel m_lcd;
    std::unique_ptr<SettingsFile> m_settings;
    SystemLocalClock m_localClock;
    SeededRandom m_random;
    SoundFailure m_soundFailure{m_services};
    sound::SdlSoundLibrary m_soundLibrary;
    sound::SoundOutput m_sound;
    Device m_device;
    KeyConfig m_keys{*m_settings};
    KeyboardInput m_keyboard{m_device, m_lcd, m_keys};
    HotspotMouse m_mouse{m_device};
    // Built by startUp; it must go before the timers and the device do.
    std::unique_ptr<PadInput> m_pads;
};

}  // namespace mr
