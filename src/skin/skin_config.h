#pragma once
// The keys of Config.ini that the program reads: [Common], [Fullscreen], [VideoMode], [Manual]
// and the five keys of each record [Image1] to [Image84]. Reading the skin's file keeps these
// and nothing else, so that what a load holds is bounded whatever else the file carries.

#include "skin/ini_file.h"

#include <QString>
#include <QStringView>

namespace mr {

// Whether the loader or the manual reader asks for the key (case-folded names); an empty key:
// whether the section is one they look for.
bool isSkinKey(QStringView section, QStringView key);

// Config.ini with only the skin's keys kept; see IniFile::fromFile.
IniFile readSkinConfig(const QString& path, QString* error = nullptr);

}  // namespace mr
