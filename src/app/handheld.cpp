/*
 * Wires the device, sound, settings and input together and takes them through start-up and close.
 * Parts that the caller supplied in Services replace the built-in ones. startUp must run before
 * startDevice, because it creates the pads that startDevice starts.
 */
#include "app/handheld.h"

#include "core/settings_names.h"

namespace mr {

Handheld::Handheld(Services services, const SkinFolders& folders)
    : m_services(std::move(services)),
      m_folders(folders),
      m_settings(std::make_unique<SettingsFile>(
          m_services.settingsPath.isEmpty() ? SettingsFile::defaultPath() : m_services.settingsPath,
          &timers())),
      m_sound(m_soundLibrary, *m_settings, m_soundFailure),
      m_device(DeviceSeams{
          timers(), m_lcd, m_sound, *m_settings,
          m_services.localClock ? *m_services.localClock : static_cast<LocalClock&>(m_localClock),
          m_services.random ? *m_services.random : static_cast<RandomSource&>(m_random)}) {
    m_sound.setFileLocator([this](std::string_view file) {
        return m_folders
            .shippedFile(QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size())))
            .toStdString();
    });
}

// Called while the members are still being built, so m_services and m_timers must stay declared
// above the settings store and the device.
TimerDriver& Handheld::timers() {
    return m_services.timers ? *m_services.timers : static_cast<TimerDriver&>(m_timers);
}

void Handheld::startUp(QWidget& window) {
    m_keys.startUp();
    m_device.readHiScores();
    m_device.HeldGameA = false;
    m_device.HeldGameB = false;
    m_device.HeldTime = false;
    m_keyboard.clearArrows();
    m_device.InputAccepted = false;
    m_device.DeviceMode = 0;
    m_pads = std::make_unique<PadInput>(window, timers(), m_device, *m_settings);
}

void Handheld::startDevice() {
    // Gam_Set_Mode takes no argument, so the mode is recorded before it is called.
    m_device.DeviceMode = 0;
    m_device.Gam_Set_Mode();
    m_pads->start();
}

void Handheld::resetHiScores() {
    m_device.HiScoreA = 0;
    m_settings->writeInteger(setting::HiScore1, 0);
    m_device.HiScoreB = 0;
    m_settings->writeInteger(setting::HiScore2, 0);
}

void Handheld::release() { m_sound.Snd_Release(); }

// The title is dropped. The length is passed along because a string_view need not end in a null
// character.
void Handheld::SoundFailure::showError(std::string_view /*title*/, std::string_view text) {
    m_services.showError(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// Asks for exit status 1, so a sound failure can be told from an ordinary end.
void Handheld::SoundFailure::endApplication() { m_services.terminate(1); }

}  // namespace mr
