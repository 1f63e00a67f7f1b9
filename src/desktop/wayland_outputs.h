#pragma once
// What a Wayland compositor says about its outputs (position, current mode, integer scale, name),
// read over a short connection of our own, never Qt's: an output bound there would be named in
// the events of Qt's surfaces. Every wait is bounded: a compositor that does not answer in time
// gives no answer, never a hang.

#include <QPoint>
#include <QSize>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace mr {

struct WaylandOutput {
    QPoint position;    // in the compositor's space (wl_output.geometry)
    QSize mode;         // the current mode, in the output's own pixels, before its transform
    int transform = 0;  // wl_output.transform: odd values turn the output a quarter
    int scale = 1;      // wl_output.scale: the integer a client's buffers are drawn at
    QString name;       // wl_output.name (version 4); empty before that
};

inline constexpr std::chrono::milliseconds kWaylandAnswerTime{250};

// A look at the outputs of the compositor that WAYLAND_DISPLAY names (wayland-0 when unset) in
// two steps: made, it connects and asks, without waiting; outputs() waits for the answer, so
// other work can be done while the compositor answers. A pre-connected socket (WAYLAND_SOCKET) is
// left for Qt.
class WaylandOutputsProbe {
  public:
    WaylandOutputsProbe();
    ~WaylandOutputsProbe();
    WaylandOutputsProbe(const WaylandOutputsProbe&) = delete;
    WaylandOutputsProbe& operator=(const WaylandOutputsProbe&) = delete;

    // The outputs; nullopt when no compositor answers within the time (from this call), and
    // for every call after the first.
    std::optional<std::vector<WaylandOutput>> outputs(
        std::chrono::milliseconds within = kWaylandAnswerTime);

    struct Connection;
    struct Question;

  private:
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Question> m_globals;
    bool m_asked = false;
};

// Both steps at once.
std::optional<std::vector<WaylandOutput>> readWaylandOutputs(
    std::chrono::milliseconds within = kWaylandAnswerTime);

// The outputs of the compositor Qt runs on; nullopt on any other platform.
std::optional<std::vector<WaylandOutput>> qtWaylandOutputs();

}  // namespace mr
