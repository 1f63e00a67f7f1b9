#pragma once
// The manual window's part of Config.ini (section "Manual"): the folder of the eight page pictures
// and the window's client size. Read once when the manual window is made; a missing file, a
// missing key or a value that is no usable number gives the default.

#include "skin/skin_folders.h"

#include <QString>

namespace mr {

class IniFile;
class SkinFindings;

inline constexpr int kManualDefaultWidth = 415;
inline constexpr int kManualDefaultHeight = 270;

struct ManualSettings {
    // ManualDir with its backslashes read as '/' and a '/' appended when missing (so an empty
    // value gives "/"); a relative folder is found through the skin's folders.
    QString dir = QStringLiteral("Graphics/Manual/");
    // The folder as Config.ini gives it, before it was resolved.
    QString dirAsWritten = QStringLiteral("Graphics/Manual/");
    int width = kManualDefaultWidth;
    int height = kManualDefaultHeight;
};

// Reads the "Manual" section of the skin's Config.ini (SkinFolders::manualFolders() says which);
// findings, when given, hear of every value not used as written.
ManualSettings readManualSettings(const SkinFolders& folders, SkinFindings* findings = nullptr);
// The same when the skin's Config.ini (folders.configPath()) has been read already: a file is
// read only when the manual's section comes from another one.
ManualSettings readManualSettings(const SkinFolders& folders, const IniFile& skinConfig,
                                  SkinFindings* findings = nullptr);
// The same for configDir/Config.ini, its folder taken as written.
ManualSettings readManualSettings(const QString& configDir);

// The file of page n (1..8): n.bmp in the manual folder.
QString manualPagePath(const ManualSettings& settings, int page);

}  // namespace mr
