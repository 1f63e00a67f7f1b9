#pragma once
// The splash window, through which every run starts the device: title, version and box picture,
// the sound driver choice, links, and the option to show it next time. When that option is off
// and a driver is stored, it runs its Play step while it is created and is never seen.

#include "core/seams.h"
#include "input/key_codes.h"
#include "windows/splash_host.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QShowEvent;

namespace mr {

class FrameCentring;
class SplashClickLabel;

inline constexpr const char* kSplashGameTitle = "Moon Rambler (Korvex, Playclock) Simulator ";
inline constexpr const char* kSplashVersion = "Version 5.00 * Final *";
inline constexpr const char* kSplashReleaseLine = "Released by Quenlar on 20 December 2026";
inline constexpr const char* kSplashPlayHint = "please select sound driver first";

class TSplashForm final : public QWidget {
    Q_OBJECT

  public:
    // Runs FormCreate: the automatic start, if it applies, happens inside the constructor.
    TSplashForm(SettingsStore& settings, SplashHost& host, QWidget* parent = nullptr);

    // Shows the window, centred on the screen, unless the automatic start already ran.
    void showAtStart();
    bool playStepDone() const { return m_playDone; }
    // The state of "Display this splash screen at startup".
    bool splashOptionChecked() const;

    // The controls and pictures, made at the first showing (or here, for whoever needs them
    // before): the automatic start never shows the window, and drawing its pictures and fonts
    // would only slow the first frame. Until then the driver choice and the option live in two
    // plain fields.
    void ensureControls();
    void setVisible(bool visible) override;

    void btn_playClick();
    void cb_soundChange();
    // True when the key was taken here; other keys go on to the focused control.
    bool FormKeyDown(const QKeyEvent& event);
    // How key events are read: the platform's own unless a test says otherwise.
    void setKeySource(KeySource source) { m_keySource = source; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormCreate();
    void FormActivate();
    void la_website_2Click();
    void la_email_2Click();
    void btn_paypalClick();
    void buildControls();
    void updatePlayButton();
    // Whether an object belongs to this window, its drop-down's list included.
    bool isOwnWidget(const QObject* object) const;

    SettingsStore& m_settings;
    SplashHost& m_host;
    FrameCentring* m_centring = nullptr;  // made at the first showing
    bool m_autoStarted = false;
    bool m_playDone = false;
    KeySource m_keySource = platformKeySource();
    bool m_built = false;
    int m_driverIndex = -1;      // the entry of cb_sound, -1 none
    bool m_showNextTime = true;  // chb_splashscreen

    QLabel* im_background = nullptr;
    QLabel* im_box_picture = nullptr;
    QLabel* la_game_title = nullptr;
    QLabel* la_version = nullptr;
    QLabel* la_release_date = nullptr;
    SplashClickLabel* la_email_2 = nullptr;
    SplashClickLabel* la_website_2 = nullptr;
    QLabel* la_sound_select = nullptr;
    QLabel* la_website_1 = nullptr;
    QLabel* la_email_1 = nullptr;
    SplashClickLabel* btn_paypal = nullptr;
    SplashClickLabel* btn_play = nullptr;
    QLabel* btn_play_disabled = nullptr;
    QComboBox* cb_sound = nullptr;
    QCheckBox* chb_splashscreen = nullptr;
};

}  // namespace mr
