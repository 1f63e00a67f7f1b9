// Reading a compositor's outputs: a small compositor of the test's own (libwayland-server, in a
// thread) announces outputs, and the reader must bring back each one's place, current mode,
// turn, scale and name; a socket that never answers and a missing one give no answer.

#include "desktop/wayland_outputs.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstring>
#include <thread>

namespace mr {
namespace {

// XDG_RUNTIME_DIR and WAYLAND_DISPLAY as the test sets them, put back afterwards.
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
    QString path(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)); }

  private:
    QTemporaryDir m_folder;
    QByteArray m_runtime;
    QByteArray m_display;
};

const struct wl_output_interface kOutputRequests = {
    [](wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }};

void sendOutput(wl_client* client, void* data, uint32_t version, uint32_t id) {
    const auto* output = static_cast<const WaylandOutput*>(data);
    wl_resource* resource = wl_resource_create(client, &wl_output_interface, version, id);
    wl_resource_set_implementation(resource, &kOutputRequests, nullptr, nullptr);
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
    if (version >= WL_OUTPUT_DONE_SINCE_VERSION) {
        wl_output_send_done(resource);
    }
}

// A compositor that has outputs and nothing else, running until the test ends.
class OutputsCompositor {
  public:
    OutputsCompositor(const char* socket, std::vector<WaylandOutput> outputs)
        : m_outputs(std::move(outputs)), m_display(wl_display_create()) {
        for (const WaylandOutput& output : m_outputs) {
            wl_global_create(m_display, &wl_output_interface, 4,
                             const_cast<WaylandOutput*>(&output), sendOutput);
        }
        m_listening = wl_display_add_socket(m_display, socket) == 0;
        m_thread = std::thread([this] { wl_display_run(m_display); });
    }
    ~OutputsCompositor() {
        wl_display_terminate(m_display);
        m_thread.join();
        wl_display_destroy_clients(m_display);
        wl_display_destroy(m_display);
    }
    bool listening() const { return m_listening; }

  private:
    std::vector<WaylandOutput> m_outputs;
    wl_display* m_display;
    bool m_listening = false;
    std::thread m_thread;
};

TEST(WaylandOutputs, EachOutputsPlaceModeTurnScaleAndName) {
    WaylandEnvironment environment("mr-outputs");
    const std::vector<WaylandOutput> announced{
        {{0, 0}, {2560, 1600}, WL_OUTPUT_TRANSFORM_NORMAL, 2, QStringLiteral("DP-1")},
        {{1280, 0}, {1080, 1920}, WL_OUTPUT_TRANSFORM_90, 1, QStringLiteral("HDMI-A-1")},
    };
    OutputsCompositor compositor("mr-outputs", announced);
    ASSERT_TRUE(compositor.listening());
    const auto outputs = readWaylandOutputs();
    ASSERT_TRUE(outputs.has_value());
    ASSERT_EQ(outputs->size(), 2u);
    for (std::size_t i = 0; i < announced.size(); ++i) {
        EXPECT_EQ((*outputs)[i].position, announced[i].position) << i;
        EXPECT_EQ((*outputs)[i].mode, announced[i].mode) << i;
        EXPECT_EQ((*outputs)[i].transform, announced[i].transform) << i;
        EXPECT_EQ((*outputs)[i].scale, announced[i].scale) << i;
        EXPECT_EQ((*outputs)[i].name, announced[i].name) << i;
    }
}

TEST(WaylandOutputs, ACompositorWithoutOutputsHasNone) {
    WaylandEnvironment environment("mr-no-outputs");
    OutputsCompositor compositor("mr-no-outputs", {});
    ASSERT_TRUE(compositor.listening());
    const auto outputs = readWaylandOutputs();
    ASSERT_TRUE(outputs.has_value());
    EXPECT_TRUE(outputs->empty());
}

TEST(WaylandOutputs, NoAnswerFromASilentOrMissingCompositor) {
    WaylandEnvironment environment("mr-silent");
    // A socket that takes the connection and never says a word.
    const int silent = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = environment.path("mr-silent").toUtf8();
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    EXPECT_FALSE(readWaylandOutputs(std::chrono::milliseconds(50)).has_value());
    close(silent);

    qputenv("WAYLAND_DISPLAY", "mr-nobody-listens");
    EXPECT_FALSE(readWaylandOutputs().has_value());

    // A connection handed over for Qt is left to Qt.
    qputenv("WAYLAND_SOCKET", "3");
    EXPECT_FALSE(readWaylandOutputs().has_value());
    qunsetenv("WAYLAND_SOCKET");
}

}  // namespace
}  // namespace mr
