#pragma once
// The manual window's part of Config.ini (section "Manual"): the folder of the eight page pictures
// and the window's client size. Read once when the manual window is made; a missing file, a
// missing key or a value that is no usable number gives the default.

#include <QString>

namespace mr {

inline constexpr int kManualDefaultWidth = 415;
inline constexpr int kManualDefaultHeight = 270;

struct ManualSettings {
    // ManualDir with its backslashes read as '/' and a '/' appended when missing (so an empty
    // value gives "/"); relative folders are taken from the working directory.
    QString dir = QStringLiteral("Graphics/Manual/");
    int width = kManualDefaultWidth;
    int height = kManualDefaultHeight;
};

// Reads the "Manual" section of configDir/Config.ini.
ManualSettings readManualSettings(const QString& configDir);

}  // namespace mr
