// The manual page loader: a fuzzed Config.ini (its "Manual" section) and one fuzzed page file,
// written as page 1 and page 5; the window is made, leafed through and painted.

#include "fuzz_input.h"
#include "skin/manual_settings.h"
#include "windows/manual_form.h"

#include <QDir>
#include <QImage>
#include <QRegion>

namespace {

using mr::fuzz::check;

}  // namespace

// Asks for a QApplication because the form is a widget. The folder is filled here and not by
// writeSkinFolder, since pages are named by number and always end in ".bmp", whatever the flags
// byte says.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mr::fuzz::ensureApplication(true);
    const mr::fuzz::SkinInput input = mr::fuzz::splitInput(data, size);
    const QString folder = mr::fuzz::scratchFolder();
    mr::fuzz::clearScratchFolder();
    mr::fuzz::writeFile(folder + "/Config.ini", input.config);
    if (!input.picture.isNull()) {
        for (const char* dir : {"/Graphics/Manual/", "/"}) {
            mr::fuzz::writeFile(folder + dir + "1.bmp", input.picture);
            mr::fuzz::writeFile(folder + dir + "5.bmp", input.picture);
        }
        // A folder stands where the file of page 2 would be, a name that exists but cannot be read
        // as a picture.
        QDir().mkpath(folder + "/Graphics/Manual/2.bmp");
    }
    // Set before the settings are read and the form is made, so that relative folders start from
    // the scratch folder.
    QDir::setCurrent(folder);

    const mr::ManualSettings settings = mr::readManualSettings(folder);
    check(settings.width >= 1 && settings.height >= 1, "the manual window has an area");
    check(settings.dir.endsWith(u'/'), "the page folder ends in '/'");

    mr::TManualForm form(folder);
    check(form.size() == QSize(settings.width, settings.height), "the window takes the size read");
    // The check below needs these nine steps to reach the last page; a larger kManualPageCount may
    // need more.
    for (int step = 0; step < 9; ++step) {
        form.Inp_right_down();
        form.Inp_right_up();
    }
    check(form.manualPage() == mr::kManualPageCount, "leafing stops at the last page");
    form.Inp_left_down();
    form.Inp_left_up();
    QImage frame(200, 150, QImage::Format_ARGB32_Premultiplied);
    form.render(&frame, QPoint(), QRegion(0, 0, 200, 150));
    return 0;
}
