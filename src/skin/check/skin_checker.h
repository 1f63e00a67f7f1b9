#pragma once
// The skin checker behind --check-skin DIR: loads DIR as the program would run it with --skin
// DIR, through the same reader and loader with a findings sink, windowed and full screen on a
// 1920 x 1080 screen, looks at what was loaded, and prints one line per finding and a summary.

#include "skin/ini_file.h"
#include "skin/picture_budget.h"
#include "skin/skin_findings.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace mr {

// The screen the full-screen presentation is checked on.
inline constexpr QSize kCheckScreen{1920, 1080};

struct SkinCheck {
    QList<SkinFinding> findings;  // in the order they are printed
    bool configUnreadable = false;
    // Config.ini as the check read it (the skin's keys), for drawing the sheet without reading
    // it again.
    IniFile config;
    // Every file of the skin the check read: Config.ini, the pictures, their variants, the
    // manual's pages. The sheet is never written over one of them.
    QStringList filesRead;
    int errors() const;
    int warnings() const;
    // 0 no errors, 1 errors, 2 Config.ini cannot be read.
    int exitStatus() const;
};

// pictureBudget: what the skin's decoded pictures may take, as in the program.
SkinCheck checkSkin(const QString& skinFolder, qint64 pictureBudget = kPictureBudget);

// The text with its control characters written out (\n, \r, \t, else \ and three octal
// digits: \033), so that a name from a skin can neither break a line nor reach the terminal.
QString printable(QStringView text);

// "error: record 5 btn_game_b_down, Graphics/Skin/b.png: not found: ...", printable.
QString findingLine(const SkinFinding& finding);
// "checked DIR: 1 error, 2 warnings", printable.
QString summaryLine(const QString& skinFolder, const SkinCheck& check);

// Checks, prints the lines to out, writes the contact sheet when sheetPath is not empty, and
// returns the exit status (3 when the sheet cannot be written, or would be written over a file
// of the skin). Needs a QGuiApplication.
int runSkinCheck(const QString& skinFolder, const QString& sheetPath, QTextStream& out,
                 QTextStream& err);

}  // namespace mr
