// Reading the settings store: any bytes as the settings file, every value the program reads taken
// with its default, then the start-up's write-back of the key bindings and a high score, which
// must read back as written from a fresh store however damaged the rest of the file is. The pad
// lists Pad1..Pad7 are read as text into a mapping along the way. The file's format itself: what
// it writes reads back as written, and without an "@" (where Qt's own reader would decode stored
// types) it reads what Qt's reader reads.

#include "core/settings_names.h"
#include "fuzz_input.h"
#include "input/key_bindings.h"
#include "input/pad_mapping.h"
#include "settings/settings_file.h"
#include "settings/settings_ini_format.h"

#include <QFile>
#include <QSettings>
#include <array>
#include <limits>

namespace {

using mr::fuzz::check;

void checkTheFormat(QByteArrayView bytes) {
    const QSettings::SettingsMap keys = mr::readSettingsIni(bytes);
    check(mr::readSettingsIni(mr::writeSettingsIni(keys)) == keys,
          "what the format writes reads back as written");
    // Qt's reader reads a second byte-order mark at the very start into the first name; the
    // format drops it, as it does any mark a name begins with.
    if (bytes.contains('@') || bytes.startsWith("\xef\xbb\xbf\xef\xbb\xbf")) {
        return;
    }
    // A file of its own each time: QSettings keeps what it read of a name, and reads it again only
    // when its size or time changed, which two inputs a moment apart may share.
    static int count = 0;
    const QString path = mr::fuzz::scratchFolder() + QStringLiteral("/qt-%1.conf").arg(++count);
    mr::fuzz::writeFile(path, bytes);
    QSettings qt(path, QSettings::IniFormat);
    // Qt looks a name up with its slashes tidied ("/a//b" is "a/b"), so a name that is not tidy,
    // the empty one among them, cannot be looked up in it; the format reads them like any other.
    const auto tidy = [](const QString& key) {
        return !key.isEmpty() && !key.startsWith(u'/') && !key.endsWith(u'/') &&
               !key.contains(u"//");
    };
    QSettings::SettingsMap byQt;
    for (const QString& key : qt.allKeys()) {
        if (tidy(key)) {
            byQt.insert(key, qt.value(key));
        }
    }
    QFile::remove(path);
    QSettings::SettingsMap ours = keys;
    ours.removeIf([&tidy](QSettings::SettingsMap::iterator it) { return !tidy(it.key()); });
    check(ours == byQt, "the format reads what Qt's INI reader reads");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mr::fuzz::ensureApplication(false);
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString path = mr::fuzz::scratchFolder() + "/MoonRmbl50.conf";
    QFile::remove(path);
    mr::fuzz::writeFile(path, bytes);
    checkTheFormat(bytes);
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
        check(again.readInteger(mr::setting::key(n), -999) ==
                  bindings[static_cast<std::size_t>(n - 1)],
              "each binding reads back as start-up wrote it");
    }
    check(again.readInteger("HiScore1", -999) == hiScore, "a written high score reads back");
    return 0;
}
