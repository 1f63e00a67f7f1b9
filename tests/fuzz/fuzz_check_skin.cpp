// The skin checker over a fuzzed skin folder (the skin target's inputs: a Config.ini and one
// picture under the names the seeds use): whatever the folder holds, the checker ends with lines
// of the documented form and an exit status of 0, 1 or 2, and a contact sheet can be drawn.

#include "fuzz_input.h"
#include "skin/check/contact_sheet.h"
#include "skin/check/skin_checker.h"
#include "skin/skin_loader.h"

#include <algorithm>

namespace {

using mr::fuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mr::fuzz::ensureApplication(false);
    const mr::fuzz::SkinInput input = mr::fuzz::splitInput(data, size);
    const QString folder = mr::fuzz::writeSkinFolder(
        input, {"/Graphics/Skin/", "/Graphics/Backdrops/", "/Graphics/Manual/", "/"});
    if (!input.picture.isNull()) {
        mr::fuzz::writeFile(folder + "/Graphics/Manual/1.bmp", input.picture);
    }

    const mr::SkinCheck result = mr::checkSkin(folder);
    check(result.errors() + result.warnings() == static_cast<int>(result.findings.size()),
          "every finding is an error or a warning");
    for (const mr::SkinFinding& finding : result.findings) {
        const QString line = mr::findingLine(finding);
        check(line.startsWith(u"error: ") || line.startsWith(u"warning: "),
              "a line starts with its level");
        check(std::none_of(line.begin(), line.end(),
                           [](QChar c) {
                               return c.unicode() < 0x20 ||
                                      (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
                           }),
              "one finding, one line, no control character reaches the terminal");
        check(finding.record >= 0 && finding.record <= mr::kSkinRecordCount,
              "a finding names a record or none");
    }
    const int status = result.exitStatus();
    check(status >= 0 && status <= 2, "the exit status is 0, 1 or 2");
    check((status == 2) == result.configUnreadable, "2 exactly when Config.ini is not read");
    // Drawing the sheet takes longer: every fourth input.
    if ((input.flags & 0x60) == 0x60 && !result.configUnreadable) {
        const mr::ContactSheet sheet =
            mr::drawContactSheet(mr::SkinFolders::forSkinFolder(folder), "fuzz");
        // Six device frames, full screen, the outlines and their legend.
        check(!sheet.image.isNull() && sheet.frames.size() == 9, "the sheet has its nine frames");
        for (const mr::ContactSheet::Frame& frame : sheet.frames) {
            check(sheet.image.rect().contains(frame.rect), "a frame lies on the sheet");
        }
    }
    return 0;
}
