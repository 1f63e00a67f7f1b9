#pragma once
// Writing the contact sheet to the file --sheet names: to a temporary file beside it, renamed
// over it only once whole, so that a full disk or a killed checker leaves the old file as it
// was and no part of a new one; and never over a file the check read (the skin's Config.ini, a
// picture, a variant, a manual page), whatever name, link or second link it is given by.

#include <QImage>
#include <QString>
#include <QStringList>

namespace mr {

// Which of the files read the target is (the same file on disk), or empty when none is.
QString sameFileAs(const QString& target, const QStringList& filesRead);

// Writes the sheet as PNG; returns why it could not, in the system's words, or empty.
QString writeSheetFile(const QImage& sheet, const QString& target);

}  // namespace mr
