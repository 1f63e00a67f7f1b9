#pragma once
// What a Wayland compositor says about its outputs (position, current mode, integer scale, name),
// read over a short connection of our own, never Qt's: an output bound there would be named in
// the events of Qt's surfaces. Every wait is bounded: a compositor that does not answer in time
// gives no answer, never a hang.

#include <QPoint>
#include <QSize>
#include <QString>
#include <chrono>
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

// The outputs of the compositor that WAYLAND_DISPLAY names (wayland-0 when unset); nullopt when
// no compositor answers within the time. A pre-connected socket (WAYLAND_SOCKET) is left for Qt.
std::optional<std::vector<WaylandOutput>> readWaylandOutputs(
    std::chrono::milliseconds within = kWaylandAnswerTime);

// The outputs of the compositor Qt runs on; nullopt on any other platform.
std::optional<std::vector<WaylandOutput>> qtWaylandOutputs();

}  // namespace mr
