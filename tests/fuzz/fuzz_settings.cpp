// Reading the settings store: any bytes as the settings file, every value the program reads taken
// with its default, then the start-up's write-back of the key bindings and a game over's high
// score, which must read back as written from a fresh store however damaged the rest of the file
// is, every other value of [General] reading as before. The pad lists Pad1..Pad7 are read as text
// into a mapping along the way. The file's text itself: setting integers in it reads back as set
// and leaves every other value alone, and without an "@" (where Qt's own reader would decode
// stored types) it reads what Qt's reader reads.

#include "core/settings_names.h"
#include "fuzz_input.h"
#include "input/key_bindings.h"
#include "input/pad_mapping.h"
#include "settings/settings_file.h"
#include "settings/settings_text.h"

#include <unistd.h>

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <array>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using mr::fuzz::check;

using Values = std::map<std::string, std::string, std::less<>>;

void checkTheText(QByteArrayView bytes, const Values& values) {
    const std::string text(bytes.data(), static_cast<std::size_t>(bytes.size()));
    const std::string changed = mr::withIntegers(text, {{"Key1", 7}, {"HiScore1", -12}});
    Values expected = values;
    expected["Key1"] = "7";
    expected["HiScore1"] = "-12";
    check(mr::readGeneralValues(changed) == expected,
          "setting integers reads back as set, every other value as before");

    // Qt's reader decodes a value beginning with "@" as a stored type; ours keeps its text.
    if (bytes.contains('@')) {
        return;
    }
    // A file of its own each time: QSettings keeps what it read of a file, and reads it again only
    // when its size or time changed, which two inputs a moment apart may share.
    static int count = 0;
    const QString path = mr::fuzz::scratchFolder() + QStringLiteral("/qt-%1.conf").arg(++count);
    mr::fuzz::writeFile(path, bytes);
    QSettings qt(path, QSettings::IniFormat);
    for (const QString& key : qt.childKeys()) {
        const QVariant value = qt.value(key);
        const QString byQt = value.typeId() == QMetaType::QStringList
                                 ? value.toStringList().join(u',')
                                 : value.toString();
        // Text that is not whole UTF-8 (or an escaped half of a pair) each reader mends its own
        // way; the program's values are digits and pad names.
        const auto broken = [](const QString& t) {
            return !t.isValidUtf16() || t.contains(QChar::ReplacementCharacter);
        };
        if (key.isEmpty() || broken(key) || broken(byQt)) {
            continue;
        }
        const auto ours = values.find(key.toStdString());
        check(ours != values.end(), "the text reads the names Qt's INI reader reads");
        if (!broken(QString::fromStdString(ours->second))) {
            check(QString::fromStdString(ours->second) == byQt,
                  "the text reads what Qt's INI reader reads");
        }
    }
    QFile::remove(path);
}

}  // namespace

// Every write of the store is synced to disk, which on a disk costs milliseconds: on a tmpfs,
// when there is one, the target runs many times faster.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    if (!std::getenv("TMPDIR") && ::access("/dev/shm", W_OK) == 0) {
        ::setenv("TMPDIR", "/dev/shm", 0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mr::fuzz::ensureApplication(false);
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Values values =
        mr::readGeneralValues(std::string_view(bytes.data(), static_cast<std::size_t>(size)));
    checkTheText(bytes, values);

    const QString path = mr::fuzz::scratchFolder() + "/MoonRmbl50.conf";
    QFile::remove(path);
    mr::fuzz::writeFile(path, bytes);
    std::array<int, 7> bindings{};
    int hiScore = 0;
    {
        mr::SettingsFile store(path);
        (void)store.readBool(mr::setting::FullscreenMode, true);
        (void)store.readBool(mr::setting::SplashScreen, true);
        (void)store.readInteger(mr::setting::SoundMode, -1);
        (void)store.readInteger(mr::setting::HiScore2, 0);
        const int stored = store.readInteger(mr::setting::HiScore1, 0);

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
        if (stored == std::numeric_limits<int>::max()) {
            store.writeInteger(mr::setting::HiScore1, hiScore);
        } else {
            hiScore = stored + 1;
            check(store.raiseInteger(mr::setting::HiScore1, hiScore) == hiScore,
                  "a score one better than the stored one is stored");
        }
        check(store.lastWriteStored(), "the writes landed");
    }
    mr::SettingsFile again(path);
    for (int n = 1; n <= 7; ++n) {
        check(again.readInteger(mr::setting::key(n), -999) ==
                  bindings[static_cast<std::size_t>(n - 1)],
              "each binding reads back as start-up wrote it");
    }
    check(again.readInteger(mr::setting::HiScore1, -999) == hiScore,
          "a stored high score reads back");
    for (const auto& [name, text] : values) {
        if (name.starts_with("Key") || name == mr::setting::HiScore1) {
            continue;
        }
        check(again.readText(name) == text, "every other value reads as before");
    }
    return 0;
}
