// The Config.ini reader with its integer and colour conversions: any bytes read as a file, every
// key the skin and the manual ask for looked up, the skin's keys read alike from the whole file
// and from what a load keeps, and the conversions held to their round trips.

#include "fuzz_input.h"
#include "skin/ini_file.h"
#include "skin/skin_config.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using mr::fuzz::check;

void lookUpEverything(const mr::IniFile& ini) {
    for (const char* section : {"Common", "Fullscreen", "VideoMode", "Manual", "COMMON", ""}) {
        const QString name = QString::fromLatin1(section);
        for (const char* key : {"SkinDir", "GameWidth", "GameHeight", "BackdropFile", "BgColor",
                                "GameOffsetX", "TranspColor", "ManualDir", "ManualWidth", ""}) {
            const QString k = QString::fromLatin1(key);
            const int value = ini.readInteger(name, k, 7);
            QColor color;
            const auto text = ini.value(name, k);
            if (text && mr::parseIniColor(*text, color)) {
                check(color.isValid() && color.alpha() == 255, "a parsed colour is opaque");
            }
            if (!text) {
                check(value == 7, "a missing key reads as its default");
            }
            const QString folder = ini.readFolder(name, k, QStringLiteral("a\\b"));
            check(folder.endsWith(u'/') && !folder.contains(u'\\'), "folders end in one '/'");
        }
    }
    for (int n = 1; n <= 84; ++n) {
        const QString section = QStringLiteral("Image%1").arg(n);
        (void)ini.readFileName(section, u"Filename", QString());
        for (const char* key : {"Left", "Top", "Width", "Height"}) {
            (void)ini.readInteger(section, QString::fromLatin1(key), 0);
        }
    }
}

// The conversions agree with their own output: every 32-bit value written in decimal, "$" hex
// and "0x" hex reads back as itself, and colours take the low three bytes.
void roundTrips(std::uint32_t bits) {
    const auto value = static_cast<std::int32_t>(bits);
    int parsed = 0;
    check(mr::parseIniInteger(QString::number(value), parsed) && parsed == value,
          "decimal round trip");
    parsed = 0;
    check(mr::parseIniInteger(QStringLiteral("$%1").arg(bits, 0, 16), parsed) && parsed == value,
          "$ hex round trip");
    parsed = 0;
    check(
        mr::parseIniInteger(QStringLiteral(" 0X%1\t").arg(bits, 8, 16, QLatin1Char('0')), parsed) &&
            parsed == value,
        "0x hex round trip");
    QColor color;
    check(mr::parseIniColor(QStringLiteral("$%1").arg(bits, 8, 16, QLatin1Char('0')), color) &&
              color == QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF),
          "colour bytes");
}

// Text that a reader must refuse leaves the value alone.
void refusals(const QString& text) {
    int value = 12345;
    if (!mr::parseIniInteger(text, value)) {
        check(value == 12345, "a refused integer leaves the value alone");
        QColor color(1, 2, 3);
        check(!mr::parseIniColor(text, color) && color == QColor(1, 2, 3),
              "a refused colour leaves the colour alone");
    }
}

// Keeping only the skin's keys changes none of them: each reads as it does from the whole file.
void keepsTheSkinsKeysAsTheyAre(const mr::IniFile& all, const mr::IniFile& kept) {
    struct Keys {
        QString section;
        QStringList keys;
    };
    static const std::vector<Keys> skinKeys = [] {
        std::vector<Keys> list = {
            {"Common", {"SkinDir", "GameWidth", "GameHeight"}},
            {"Fullscreen",
             {"BackdropDir", "BackdropFile", "BackdropStretch", "BgColor", "GameOffsetX",
              "GameOffsetY", "LogoFile", "LogoPosition"}},
            {"VideoMode", {"TranspColor"}},
            {"Manual", {"ManualDir", "ManualWidth", "ManualHeight"}},
        };
        for (int n = 1; n <= 84; ++n) {
            list.push_back(
                {QStringLiteral("Image%1").arg(n), {"Filename", "Left", "Top", "Width", "Height"}});
        }
        return list;
    }();
    for (const Keys& section : skinKeys) {
        check(all.hasSection(section.section) == kept.hasSection(section.section),
              "the skin's sections are kept");
        for (const QString& key : section.keys) {
            check(all.value(section.section, key) == kept.value(section.section, key),
                  "a skin key reads alike");
        }
    }
    check(kept.sectionCount() <= std::min<qsizetype>(all.sectionCount(), 88),
          "no other section is kept");
    check(all.truncated() == kept.truncated() && all.textFault() == kept.textFault(),
          "the file's faults do not depend on what is kept");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const mr::IniFile ini = mr::IniFile::fromBytes(bytes);
    lookUpEverything(ini);
    keepsTheSkinsKeysAsTheyAre(ini, mr::IniFile::fromBytes(bytes, mr::isSkinKey));

    refusals(QString::fromLatin1(bytes));
    refusals(QString::fromUtf8(bytes));
    if (size >= 4) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, data, sizeof bits);
        roundTrips(bits);
    }
    return 0;
}
