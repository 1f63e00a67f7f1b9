#pragma once
// The gamepads as the main window uses them: the mapping read from the settings store, the
// router onto the device's buttons and the SDL reader, acting only while the window is enabled
// (not while the key settings dialog is open) and the program is the active application. The
// handheld owns it (no Qt parent: it must go before the timers and the device do) and
// starts it with the device.

#include "input/buttons.h"
#include "input/pad_reader.h"
#include "input/pad_router.h"

#include <QObject>
#include <Qt>

class QWidget;

namespace mr {

class Device;
class SettingsStore;
class TimerDriver;

class PadInput final : public QObject {
    Q_OBJECT
  public:
    PadInput(QWidget& window, TimerDriver& timers, Device& device, SettingsStore& settings);
    ~PadInput() override;

    // The device has started: the pads are looked for from now on.
    void start() { m_reader.start(); }

    bool acting() const { return m_router.active(); }
    const PadReader& reader() const { return m_reader; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void update();

    QWidget& m_window;
    Qt::ApplicationState m_appState;
    DeviceButtons m_buttons;
    PadRouter m_router;
    PadReader m_reader;
};

}  // namespace mr
