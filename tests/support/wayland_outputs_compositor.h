/*
 * Offers clients a fixed list of outputs with known positions, modes, scales and transforms.
 * WaylandEnvironment has to be made first, since the socket is created in the XDG_RUNTIME_DIR it
 * sets. OutputsCompositor then registers one global per output and hands the display to its
 * thread. From there on bind runs in that thread when a client binds an output, and sends that
 * output's data at once.
 */
#pragma once
// A Wayland compositor that has outputs and nothing else, running in a thread of the test (or
// benchmark) on a socket of its own, for the reader of a compositor's outputs.

#include "desktop/wayland_outputs.h"

#include <wayland-server.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>
#include <thread>
#include <vector>

namespace mr::test {

// XDG_RUNTIME_DIR and WAYLAND_DISPLAY as a test sets them, put back afterwards.
class WaylandEnvironment {
  public:
    explicit WaylandEnvironment(const QByteArray& display)
        : m_runtime(qgetenv("XDG_RUNTIME_DIR")), m_display(qgetenv("WAYLAND_DISPLAY")) {
        qputenv("XDG_RUNTIME_DIR", m_folder.path().toUtf8());
        qputenv("WAYLAND_DISPLAY", display);
    }
    ~WaylandEnvironment() {
        qputenv("XDG_RUNTIME_DIR", m_runtime);
        qputenv("WAYLAND_DISPLAY", m_display);
    }
    WaylandEnvironment(const WaylandEnvironment&) = delete;
    WaylandEnvironment& operator=(const WaylandEnvironment&) = delete;

    QString path(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)); }

  private:
    QTemporaryDir m_folder;
    QByteArray m_runtime;
    QByteArray m_display;
};

class OutputsCompositor {
  public:
    // Listens on socket (in XDG_RUNTIME_DIR) and announces the outputs, each at version 4.
    OutputsCompositor(const char* socket, std::vector<WaylandOutput> outputs)
        : m_outputs(std::move(outputs)), m_display(wl_display_create()) {
        // By reference, because the global keeps a pointer to this element: m_outputs must not
        // grow or be reassigned afterwards.
        for (WaylandOutput& output : m_outputs) {
            wl_global_create(m_display, &wl_output_interface, 4, &output, &OutputsCompositor::bind);
        }
        m_listening = wl_display_add_socket(m_display, socket) == 0;
        // Started last, when the globals and the socket are in place, as the loop uses the display
        // from here on.
        m_thread = std::thread([this] { wl_display_run(m_display); });
    }
    ~OutputsCompositor() {
        wl_display_terminate(m_display);
        // The loop must have ended before the display it runs on is destroyed.
        m_thread.join();
        wl_display_destroy_clients(m_display);
        wl_display_destroy(m_display);
    }
    OutputsCompositor(const OutputsCompositor&) = delete;
    OutputsCompositor& operator=(const OutputsCompositor&) = delete;

    bool listening() const { return m_listening; }

  private:
    // What a client gets depends on the version it bound: at 1 geometry and modes, at 2 and 3 also
    // scale and done, at 4 the name as well.
    static void bind(wl_client* client, void* data, uint32_t version, uint32_t id) {
        // Static because libwayland keeps the pointer and not a copy. The handler answers the
        // release request.
        static const struct wl_output_interface requests = {
            [](wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }};
        const auto* output = static_cast<const WaylandOutput*>(data);
        wl_resource* resource =
            wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
        wl_resource_set_implementation(resource, &requests, nullptr, nullptr);
        wl_output_send_geometry(resource, output->position.x(), output->position.y(), 300, 200,
                                WL_OUTPUT_SUBPIXEL_UNKNOWN, "Make", "Model", output->transform);
        // Another mode first: only the current one counts.
        wl_output_send_mode(resource, 0, 640, 480, 60000);
        wl_output_send_mode(resource, WL_OUTPUT_MODE_CURRENT, output->mode.width(),
                            output->mode.height(), 60000);
        if (version >= WL_OUTPUT_SCALE_SINCE_VERSION) {
            wl_output_send_scale(resource, output->scale);
        }
        if (version >= WL_OUTPUT_NAME_SINCE_VERSION) {
            wl_output_send_name(resource, output->name.toUtf8().constData());
        }
        // Done closes the batch, so it goes out after all the other events.
        if (version >= WL_OUTPUT_DONE_SINCE_VERSION) {
            wl_output_send_done(resource);
        }
    }

    std::vector<WaylandOutput> m_outputs;
    wl_display* m_display;
    bool m_listening = false;
    std::thread m_thread;
};

}  // namespace mr::test
