#pragma once
// The program's command line: --skin DIR runs with another skin folder; --check-skin DIR
// [--sheet FILE.png] checks a skin without a window; --help and --version. Qt's own options
// (one dash, such as -platform xcb) are left for Qt.

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace mr {

struct CommandLine {
    enum class Action { Run, Help, Version, CheckSkin, Error };
    Action action = Action::Run;
    QString skinFolder;   // --skin, absolute; empty for the program's own skin
    QString checkFolder;  // --check-skin, absolute
    QString sheetPath;    // --sheet, absolute; empty for no contact sheet
    QString error;        // what is wrong with the command line, for Action::Error
};

// arguments leaves out the program's name. Relative paths are taken from startFolder.
CommandLine parseCommandLine(const QStringList& arguments, const QString& startFolder);
// The process's own arguments; relative paths are taken from the folder the user started in,
// which the installed launcher passes in MOONRAMBLER_START_DIR, else the working directory.
CommandLine parseCommandLine(int argc, char** argv);

QString helpText();
QString versionText();

// Runs what needs no window: the help, the version, a usage error or a skin check. Returns the
// process's exit status. For Action::Run it does nothing and returns 0.
int runWithoutWindow(const CommandLine& commandLine, int argc, char** argv);

// Before any window: a --skin folder that cannot be run gets "moonrambler: --skin DIR: reason"
// on err and the exit status 2; one that can (or none given), 0.
int refuseUnusableSkinFolder(const CommandLine& commandLine, QTextStream& err);

}  // namespace mr
