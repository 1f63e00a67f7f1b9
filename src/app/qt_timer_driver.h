#pragma once
// Runs the device's timers on Qt's event loop. Each timer gets a precise QTimer; the rule about
// when a count restarts lives in mr::Timer, so this only starts and stops.

#include "core/timer.h"

#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

namespace mr {

class QtTimerDriver final : public QObject, public TimerDriver {
    Q_OBJECT
  public:
    explicit QtTimerDriver(QObject* parent = nullptr);
    ~QtTimerDriver() override;

    void start(Timer& timer) override;
    void stop(Timer& timer) override;
    void detach(Timer& timer) override;

  private:
    QTimer& qtTimerFor(Timer& timer);

    std::map<Timer*, std::unique_ptr<QTimer>> m_timers;
};

}  // namespace mr
