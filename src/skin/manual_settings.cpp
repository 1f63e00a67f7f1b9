/*
 * Builds the manual window's settings from the [Manual] section. The public overloads differ in
 * where their IniFile comes from and which folders they start with; they all end in
 * manualSettingsOf(), which reads the folder and both sides and reports bad values when it is
 * given findings. The folders returned by manualFolders() both name the file to read and resolve
 * the folder written in it.
 */
#include "skin/manual_settings.h"

#include "skin/ini_file.h"
#include "skin/skin_config.h"
#include "skin/skin_findings.h"

namespace mr {

namespace {

// Window sizes beyond this are typing errors, not windows.
constexpr int kLargestManualSide = 16384;

// Text that is no integer comes back from readInteger() as the fallback, which is in range, so it
// gets the observer's error and no second message here. A number out of range is warned about
// instead: ManualWidth=20000 gives the warning and 415.
int readSide(const IniFile& ini, QStringView key, int fallback, SkinFindings* findings) {
    const int value = ini.readInteger(u"Manual", key, fallback);
    // A window needs at least one pixel each way.
    if (value >= 1 && value <= kLargestManualSide) {
        return value;
    }
    if (findings) {
        findings->add(SkinFinding{SkinFinding::Level::Warning,
                                  0,
                                  QStringLiteral("[Manual] %1").arg(key),
                                  {},
                                  QStringLiteral("%1 is outside 1..%2: %3 is used")
                                      .arg(value)
                                      .arg(kLargestManualSide)
                                      .arg(fallback)});
    }
    return fallback;
}

// The manual's section of ini, its folder resolved through folders.
ManualSettings manualSettingsOf(IniFile ini, const SkinFolders& folders, SkinFindings* findings) {
    // The observer goes on this function's own copy of ini, so the caller's IniFile keeps its own
    // and the findings pointer is not held past the return. It must be set before the reads below,
    // or they would fall back unreported.
    if (findings) {
        ini.setFallbackObserver(
            [findings](QStringView section, QStringView key, const QString& text, int used) {
                findings->add(SkinFinding{
                    SkinFinding::Level::Error,
                    0,
                    QStringLiteral("[%1] %2").arg(section, key),
                    {},
                    invalidIntegerMessage(text) + QStringLiteral(": %1 is used").arg(used)});
            });
    }
    ManualSettings settings;
    settings.dirAsWritten =
        ini.readFolder(u"Manual", u"ManualDir", QStringLiteral("Graphics\\Manual\\"));
    settings.dir = folders.resolveFolder(settings.dirAsWritten);
    settings.height = readSide(ini, u"ManualHeight", kManualDefaultHeight, findings);
    settings.width = readSide(ini, u"ManualWidth", kManualDefaultWidth, findings);
    return settings;
}

}  // namespace

ManualSettings readManualSettings(const SkinFolders& folders, SkinFindings* findings) {
    return readManualSettings(folders, readSkinConfig(folders.configPath()), findings);
}

ManualSettings readManualSettings(const SkinFolders& skinFolders, const IniFile& skinConfig,
                                  SkinFindings* findings) {
    const SkinFolders folders = skinFolders.manualFolders(skinConfig);
    if (folders.configPath() != skinFolders.configPath()) {
        return manualSettingsOf(readSkinConfig(folders.configPath()), folders, findings);
    }
    return manualSettingsOf(skinConfig, folders, findings);
}

ManualSettings readManualSettings(const QString& configDir) {
    return readManualSettings(SkinFolders::fixed(configDir + QStringLiteral("/Config.ini")));
}

// The parts are joined without a separator, so dir must end in '/': page 3 in "Graphics/Manual/"
// is "Graphics/Manual/3.bmp".
QString manualPagePath(const ManualSettings& settings, int page) {
    return settings.dir + QString::number(page) + QStringLiteral(".bmp");
}

}  // namespace mr
