#pragma once
// Opens a file of a skin (Config.ini, a picture) for reading into a QFile, only when it is a
// regular file and never so that the opening could wait (see openRegularFile), with the reason
// in the user's words when it cannot.

#include "settings/settings_disk.h"

#include <QFile>
#include <QString>

namespace mr {

// Open, or the reason: "not a regular file", or the system's ("No such file or directory").
OpenedFile::State openSkinFile(QFile& file, const QString& path, QString* reason);

}  // namespace mr
