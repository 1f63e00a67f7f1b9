// The skin loader over a fuzzed Config.ini and one fuzzed picture file, in both presentations, on
// a normal and on a degenerate screen; the loaded face is then painted. The picture is written
// under every name the seeds use, in the skin and the backdrop folders, and a folder stands where
// "d.png" is named.

#include "core/lcd/lcd_model.h"
#include "fuzz_input.h"
#include "skin/face_painter.h"
#include "skin/presentation.h"
#include "skin/skin_loader.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace {

using mr::fuzz::check;

void loadAndPaint(mr::LcdModel& lcd, const QString& folder, bool fullscreen, QSize screen) {
    const mr::SkinOutcome outcome =
        mr::Gfx_Load_Skin(lcd, mr::SkinRequest{folder + "/Config.ini", fullscreen, screen});
    const QSize client = outcome.clientSize;
    check(client.width() >= mr::kMinClientSide && client.width() <= mr::kMaxClientSide &&
              client.height() >= mr::kMinClientSide && client.height() <= mr::kMaxClientSide,
          "the window's client size stays one the toolkit can take");
    check(outcome.abandoned == !outcome.messages.isEmpty(), "a message exactly when abandoned");
    for (std::size_t i = 0; i < mr::kElementCount; ++i) {
        const mr::Rect& r = lcd[static_cast<mr::El>(i)].rect;
        check(r.width >= 0 && r.height >= 0, "element sizes are not negative");
    }
    // A corner of the frame is enough to run every element through the painter.
    QImage frame(160, 120, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    mr::paintFace(painter, lcd, outcome.windowColor, frame.rect());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mr::fuzz::ensureApplication(false);
    const mr::fuzz::SkinInput input = mr::fuzz::splitInput(data, size);
    const QString folder =
        mr::fuzz::writeSkinFolder(input, {"/Graphics/Skin/", "/Graphics/Backdrops/", "/"});
    if (!input.picture.isNull()) {
        QDir().mkpath(folder + "/Graphics/Skin/d.png");
    }
    // Folders in Config.ini are taken from the working directory.
    QDir::setCurrent(folder);

    mr::LcdModel lcd;
    const bool fullscreen = input.flags & 1;
    const QSize screen = (input.flags & 0x10) ? QSize(0, 0) : QSize(1920, 1080);
    loadAndPaint(lcd, folder, fullscreen, screen);
    // The full-screen switch loads again over what the first load left.
    loadAndPaint(lcd, folder, !fullscreen, screen);
    return 0;
}
