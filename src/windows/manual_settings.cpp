#include "windows/manual_settings.h"

#include "display/ini_file.h"

namespace mr {

namespace {

// Window sizes beyond this are typing errors, not windows.
constexpr int kLargestManualSide = 16384;

int readSide(const IniFile& ini, QStringView key, int fallback) {
    const int value = ini.readInteger(u"Manual", key, fallback);
    // A window needs at least one pixel each way.
    return value >= 1 && value <= kLargestManualSide ? value : fallback;
}

}  // namespace

ManualSettings readManualSettings(const SkinFolders& folders) {
    const IniFile ini = IniFile::fromFile(folders.configPath());
    ManualSettings settings;
    settings.dir = folders.resolveFolder(
        ini.readFolder(u"Manual", u"ManualDir", QStringLiteral("Graphics\\Manual\\")));
    settings.height = readSide(ini, u"ManualHeight", kManualDefaultHeight);
    settings.width = readSide(ini, u"ManualWidth", kManualDefaultWidth);
    return settings;
}

ManualSettings readManualSettings(const QString& configDir) {
    return readManualSettings(SkinFolders::fixed(configDir + QStringLiteral("/Config.ini")));
}

}  // namespace mr
