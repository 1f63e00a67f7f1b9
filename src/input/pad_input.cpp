/*
 * Lets the gamepads act only while the window is enabled and the application is active. Changes to
 * either condition lead to update(), which compares them with the router's own state, so a
 * repeated announcement has no effect.
 */
#include "input/pad_input.h"

#include "core/seams.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace mr {

PadInput::PadInput(QWidget& window, TimerDriver& timers, Device& device, SettingsStore& settings)
    : m_window(window),
      m_appState(QGuiApplication::applicationState()),
      m_buttons(device),
      m_router(m_buttons, PadMapping::fromSettings(settings), timers),
      m_reader(timers, m_router) {
    m_window.installEventFilter(this);
    // The state is taken from the signal itself, so whatever announces it is believed.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                m_appState = state;
                update();
            });
    update();
}

PadInput::~PadInput() = default;

bool PadInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::EnabledChange) {
        update();
    }
    return QObject::eventFilter(watched, event);
}

void PadInput::update() {
    const bool acting = m_window.isEnabled() && m_appState == Qt::ApplicationActive;
    if (acting != m_router.active()) {
        // Events still waiting are read while the router has its old state. The pace is set last
        // because it depends on the new one.
        m_reader.pumpNow();
        m_router.setActive(acting);
        m_reader.actingChanged();
    }
}

}  // namespace mr
