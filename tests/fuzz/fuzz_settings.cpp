// Reading the settings store: any bytes as the settings file, every value the program reads taken
// with its default, then the start-up's write-back of the key bindings and a high score, which
// must read back as written from a fresh store however damaged the rest of the file is. The pad
// lists Pad1..Pad7 are read as text into a mapping along the way.

#include <QFile>

#include <array>
#include <limits>

#include "app/settings_file.h"
#include "fuzz_input.h"
#include "input/key_bindings.h"
#include "input/pad_mapping.h"

namespace {

using mr::fuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mr::fuzz::ensureApplication(false);
    const QString path = mr::fuzz::scratchFolder() + "/MoonRmbl50.conf";
    QFile::remove(path);
    mr::fuzz::writeFile(
        path, QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    std::array<int, 7> bindings{};
    int hiScore = 0;
    {
        mr::SettingsFile store(path);
        (void)store.readBool("FullscreenMode", true);
        (void)store.readBool("SplashScreen", true);
        (void)store.readInteger("SoundMode", -1);
        (void)store.readInteger("HiScore2", 0);
        hiScore = store.readInteger("HiScore1", 0);
        hiScore = hiScore == std::numeric_limits<int>::max() ? 0 : hiScore + 1;

        const mr::PadMapping pads = mr::PadMapping::fromSettings(store);
        check(!pads.buttonOf(mr::PadControl::Guide), "Guide stays with the system");

        mr::KeyConfig keys(store);
        keys.startUp();
        for (int n = 1; n <= 7; ++n) {
            const mr::KeyBinding& b = keys.binding(n);
            const bool known = b.KeyIndex >= 1 && b.KeyIndex <= mr::kKeyNameCount;
            check(known == (b.KeyCode != 0), "a key code exactly for an index within 1..40");
            bindings[static_cast<std::size_t>(n - 1)] = b.KeyIndex;
        }
        store.writeInteger("HiScore1", hiScore);
    }
    mr::SettingsFile again(path);
    for (int n = 1; n <= 7; ++n) {
        check(again.readInteger(mr::keySettingName(n), -999) ==
                  bindings[static_cast<std::size_t>(n - 1)],
              "each binding reads back as start-up wrote it");
    }
    check(again.readInteger("HiScore1", -999) == hiScore, "a written high score reads back");
    return 0;
}
