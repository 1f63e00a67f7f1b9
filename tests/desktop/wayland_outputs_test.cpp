// Reading a compositor's outputs: a small compositor of the test's own (libwayland-server, in a
// thread) announces outputs, and the reader must bring back each one's place, current mode,
// turn, scale and name; a socket that never answers and a missing one give no answer.

#include "desktop/wayland_outputs.h"

#include "wayland_outputs_compositor.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstring>

namespace mr {
namespace {

using test::OutputsCompositor;
using test::WaylandEnvironment;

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

TEST(WaylandOutputs, AProbeAsksAtOnceAndGivesTheAnswerOnce) {
    WaylandEnvironment environment("mr-probe");
    OutputsCompositor compositor("mr-probe", {{{0, 0}, {1920, 1080}, 0, 1, QStringLiteral("X")}});
    ASSERT_TRUE(compositor.listening());
    WaylandOutputsProbe probe;
    // Meanwhile the caller looks elsewhere; the answer waits on the connection.
    const auto outputs = probe.outputs();
    ASSERT_TRUE(outputs.has_value());
    ASSERT_EQ(outputs->size(), 1u);
    EXPECT_EQ(outputs->front().mode, QSize(1920, 1080));
    EXPECT_FALSE(probe.outputs().has_value());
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
