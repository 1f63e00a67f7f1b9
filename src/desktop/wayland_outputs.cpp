#include "desktop/wayland_outputs.h"

#include <poll.h>
#include <wayland-client.h>

#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace mr {

namespace {

using Clock = std::chrono::steady_clock;

// More outputs than any desktop has; a compositor announcing more costs no more than this.
constexpr std::size_t kMostOutputs = 64;
// Version 4 adds the name; every version up to it is understood here.
constexpr uint32_t kOutputVersion = 4;

struct Bound {
    wl_output* proxy = nullptr;
    WaylandOutput output;
};

void onGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                const char*, const char*, int32_t transform) {
    auto* bound = static_cast<Bound*>(data);
    bound->output.position = QPoint(x, y);
    bound->output.transform = transform;
}

void onMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        static_cast<Bound*>(data)->output.mode = QSize(width, height);
    }
}

void onDone(void*, wl_output*) {}

void onScale(void* data, wl_output*, int32_t factor) {
    static_cast<Bound*>(data)->output.scale = std::max(1, factor);
}

void onName(void* data, wl_output*, const char* name) {
    static_cast<Bound*>(data)->output.name = QString::fromUtf8(name);
}

void onDescription(void*, wl_output*, const char*) {}

const wl_output_listener kOutputListener = {onGeometry, onMode, onDone,
                                            onScale,    onName, onDescription};

}  // namespace

// What the registry's listener fills in.
struct WaylandOutputsProbe::Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    std::vector<std::unique_ptr<Bound>> outputs;
};

namespace {

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    auto* reading = static_cast<WaylandOutputsProbe::Connection*>(data);
    if (std::strcmp(interface, wl_output_interface.name) != 0 ||
        reading->outputs.size() >= kMostOutputs) {
        return;
    }
    auto bound = std::make_unique<Bound>();
    bound->proxy = static_cast<wl_output*>(
        wl_registry_bind(registry, name, &wl_output_interface, std::min(version, kOutputVersion)));
    if (!bound->proxy) {
        return;
    }
    wl_output_add_listener(bound->proxy, &kOutputListener, bound.get());
    reading->outputs.push_back(std::move(bound));
}

void onGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

void onSyncDone(void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }

const wl_callback_listener kSyncListener = {onSyncDone};

}  // namespace

// One question to the compositor: its answer has come when done is set.
struct WaylandOutputsProbe::Question {
    wl_callback* callback = nullptr;
    bool done = false;
    ~Question() {
        if (callback) {
            wl_callback_destroy(callback);
        }
    }
};

namespace {

// Asks for an answer after everything asked before, and sends it all on its way.
bool ask(wl_display* display, WaylandOutputsProbe::Question& question) {
    question.callback = wl_display_sync(display);
    if (!question.callback) {
        return false;
    }
    wl_callback_add_listener(question.callback, &kSyncListener, &question.done);
    return wl_display_flush(display) >= 0 || errno == EAGAIN;
}

// Dispatches until the question is answered, or the deadline has passed (false).
bool await(wl_display* display, const WaylandOutputsProbe::Question& question,
           Clock::time_point deadline) {
    bool ok = true;
    while (!question.done && ok) {
        if (wl_display_prepare_read(display) != 0) {
            ok = wl_display_dispatch_pending(display) >= 0;
            continue;
        }
        // What is still to be sent goes out first; a full socket is waited on below.
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            ok = false;
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&fd, 1, static_cast<int>(left.count())) : 0;
        if (ready <= 0) {
            wl_display_cancel_read(display);
            ok = ready < 0 && errno == EINTR;
            continue;
        }
        ok = wl_display_read_events(display) >= 0 && wl_display_dispatch_pending(display) >= 0;
    }
    return ok && question.done;
}

}  // namespace

WaylandOutputsProbe::WaylandOutputsProbe() : m_connection(std::make_unique<Connection>()) {
    if (std::getenv("WAYLAND_SOCKET")) {
        return;
    }
    m_connection->display = wl_display_connect(nullptr);
    if (!m_connection->display) {
        return;
    }
    m_connection->registry = wl_display_get_registry(m_connection->display);
    m_globals = std::make_unique<Question>();
    if (m_connection->registry) {
        wl_registry_add_listener(m_connection->registry, &kRegistryListener, m_connection.get());
        m_asked = ask(m_connection->display, *m_globals);
    }
}

WaylandOutputsProbe::~WaylandOutputsProbe() {
    m_globals.reset();
    for (const auto& bound : m_connection->outputs) {
        wl_output_destroy(bound->proxy);
    }
    if (m_connection->registry) {
        wl_registry_destroy(m_connection->registry);
    }
    // Ends the connection, and everything still on its way with it.
    if (m_connection->display) {
        wl_display_disconnect(m_connection->display);
    }
}

std::optional<std::vector<WaylandOutput>> WaylandOutputsProbe::outputs(
    std::chrono::milliseconds within) {
    if (!m_asked) {
        return std::nullopt;
    }
    m_asked = false;  // one answer per probe
    const Clock::time_point deadline = Clock::now() + within;
    wl_display* display = m_connection->display;
    // The first answer announces the outputs (bound as they come), the second brings what was
    // bound of them.
    Question bound;
    if (!await(display, *m_globals, deadline) || !ask(display, bound) ||
        !await(display, bound, deadline)) {
        return std::nullopt;
    }
    std::vector<WaylandOutput> outputs;
    for (const auto& b : m_connection->outputs) {
        outputs.push_back(b->output);
    }
    return outputs;
}

std::optional<std::vector<WaylandOutput>> readWaylandOutputs(std::chrono::milliseconds within) {
    return WaylandOutputsProbe().outputs(within);
}

std::optional<std::vector<WaylandOutput>> qtWaylandOutputs() {
    if (!QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
        return std::nullopt;
    }
    return readWaylandOutputs();
}

}  // namespace mr
