/*
 * Turns the words the user typed into a CommandLine and carries out the actions that need no
 * window. The argc/argv overload gathers the words and the start folder for the other overload,
 * which walks the words once and then settles which action wins. A mistake comes back as a
 * CommandLine whose action is Error, so callers have one value to look at. For Run the caller asks
 * refuseUnusableSkinFolder before it builds Qt's application; the other actions go to
 * runWithoutWindow, whose result is the exit status.
 */
#include "app/command_line.h"

#include "skin/check/skin_checker.h"
#include "skin/skin_folders.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <vector>

namespace mr {

namespace {

const QString kProgram = QStringLiteral("moonrambler");

// Ties an option to the CommandLine member its path is stored in, so a new path option needs a row
// in the table but no branch in the parser. The last member completes the message "option '--skin'
// needs a folder".
struct PathOption {
    const char* name;
    QString CommandLine::*field;
    const char* what;
};
const PathOption kPathOptions[] = {
    {"--skin", &CommandLine::skinFolder, "a folder"},
    {"--check-skin", &CommandLine::checkFolder, "a folder"},
    {"--sheet", &CommandLine::sheetPath, "a file name"},
};

// Starts from a fresh CommandLine, so paths parsed before the mistake are dropped.
CommandLine failed(const QString& error) {
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.error = error;
    return line;
}

}  // namespace

// A bad word returns from the loop at once, so it beats --help and --version wherever they stand:
// "--help --bogus" is an error.
CommandLine parseCommandLine(const QStringList& arguments, const QString& startFolder) {
    CommandLine line;
    bool help = false;
    bool version = false;
    bool qtValueAllowed = false;  // a word after one of Qt's options may be its value
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        const bool afterQtOption = qtValueAllowed;
        // Cleared for each word, so the allowance covers a single word: in "-platform xcb extra",
        // xcb passes and extra is refused.
        qtValueAllowed = false;
        if (word == u"-h" || word == u"--help") {
            help = true;
            continue;
        }
        if (word == u"--version") {
            version = true;
            continue;
        }
        if (word.startsWith(u"--")) {
            // "--skin=blue" splits into the name "--skin" and the value "blue"; later equals signs
            // stay in the value.
            const qsizetype equals = word.indexOf(u'=');
            const QString name = equals < 0 ? word : word.first(equals);
            const PathOption* option = nullptr;
            for (const PathOption& o : kPathOptions) {
                if (name == QLatin1StringView(o.name)) {
                    option = &o;
                }
            }
            if (!option) {
                return failed(QStringLiteral("unknown option '%1'").arg(name));
            }
            QString value;
            if (equals >= 0) {
                // The next word is taken as the value unless it starts with two dashes, so "--skin
                // --sheet" reports a missing value instead of swallowing the second option. Taking
                // it advances i, or the loop would read the value again as an argument.
                value = word.sliced(equals + 1);
            } else if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(u"--")) {
                value = arguments[++i];
            }
            // Must come before the path is resolved: an empty value, as in "--skin=", would
            // resolve to the start folder itself.
            if (value.isEmpty()) {
                return failed(QStringLiteral("option '%1' needs %2")
                                  .arg(name, QLatin1StringView(option->what)));
            }
            // With the start folder /home/u, "skins/../blue" becomes /home/u/blue; an absolute
            // value ignores the start folder. A repeated option overwrites the earlier value.
            line.*(option->field) = QDir::cleanPath(QDir(startFolder).absoluteFilePath(value));
            continue;
        }
        // Words of one dash are accepted unchecked, since Qt reads them itself. A lone "-" is no
        // option and falls through to the argument check.
        if (word.startsWith(u'-') && word.size() > 1) {
            qtValueAllowed = true;
            continue;
        }
        if (!afterQtOption) {
            return failed(QStringLiteral("unexpected argument '%1' (a skin folder is given with "
                                         "--skin DIR)")
                              .arg(word));
        }
    }
    // The order is the precedence: help, then version, then the check. The rules on combining
    // options are tested after the first two, so --help together with --sheet still shows the
    // help. With no branch taken, the action keeps its default, Run.
    if (help) {
        line.action = CommandLine::Action::Help;
    } else if (version) {
        line.action = CommandLine::Action::Version;
    } else if (!line.checkFolder.isEmpty()) {
        if (!line.skinFolder.isEmpty()) {
            return failed(QStringLiteral("--skin and --check-skin cannot be used together"));
        }
        line.action = CommandLine::Action::CheckSkin;
    } else if (!line.sheetPath.isEmpty()) {
        return failed(QStringLiteral("--sheet goes with --check-skin DIR"));
    }
    return line;
}

CommandLine parseCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    QString start = qEnvironmentVariable("MOONRAMBLER_START_DIR");
    if (start.isEmpty()) {
        start = QDir::currentPath();
    }
    return parseCommandLine(arguments, start);
}

// The option names and exit statuses are written out by hand here, so a change to the parser or to
// a returned status needs the same change in this text.
QString helpText() {
    return QStringLiteral(
        "Usage: moonrambler [--skin DIR]\n"
        "       moonrambler --check-skin DIR [--sheet FILE.png]\n"
        "\n"
        "Moon Rambler, a simulator of a pocket LCD game that is also a digital watch.\n"
        "\n"
        "Options:\n"
        "  --skin DIR            run with the skin in DIR: DIR/Config.ini and the pictures\n"
        "                        it names; its relative folders are taken from DIR\n"
        "  --check-skin DIR      load the skin in DIR as the program would, without a window,\n"
        "                        print one line for every fault found, then a summary\n"
        "  --sheet FILE.png      with --check-skin: also write a contact sheet of the skin\n"
        "                        (its frames and every element's rectangle, numbered)\n"
        "  -h, --help            show this help and exit\n"
        "  --version             show the version and exit\n"
        "\n"
        "Exit status of --check-skin: 0 no errors (warnings allowed), 1 errors,\n"
        "2 DIR/Config.ini cannot be read, 3 the contact sheet cannot be written\n"
        "(or would be written over a file of the skin). A --skin DIR that cannot be\n"
        "run is told before any window, with the exit status 2.\n"
        "Other options of one dash (such as -platform xcb) go to Qt.\n");
}

// MR_VERSION must expand to a string literal, because QStringLiteral is applied to it directly.
QString versionText() { return QStringLiteral("moonrambler %1\n").arg(QStringLiteral(MR_VERSION)); }

int refuseUnusableSkinFolder(const CommandLine& commandLine, QTextStream& err) {
    if (commandLine.skinFolder.isEmpty()) {
        return 0;
    }
    const QString fault = skinFolderFault(commandLine.skinFolder);
    if (fault.isEmpty()) {
        return 0;
    }
    err << kProgram << ": --skin " << printable(commandLine.skinFolder) << ": " << fault << "\n";
    // The stream belongs to the caller, so the message is pushed out here and does not wait in its
    // buffer.
    err.flush();
    return 2;
}

int runWithoutWindow(const CommandLine& commandLine, int argc, char** argv) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    switch (commandLine.action) {
        case CommandLine::Action::Run:
            return 0;
        case CommandLine::Action::Help:
            out << helpText();
            return 0;
        case CommandLine::Action::Version:
            out << versionText();
            return 0;
        case CommandLine::Action::Error:
            err << kProgram << ": " << commandLine.error << "\n"
                << "Try 'moonrambler --help' for more information.\n";
            return 2;
        case CommandLine::Action::CheckSkin:
            // The one action that goes on past the switch; the others have returned by now.
            break;
    }
    // No window: Qt's offscreen platform, whatever the desktop or the user's options say.
    char programName[] = "moonrambler";
    // Of the user's words just the program's name is passed on, so a -platform of theirs cannot
    // compete with the one added here.
    std::vector<char*> qtArguments{argc > 0 ? argv[0] : programName};
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    qtArguments.push_back(platformOption);
    qtArguments.push_back(offscreen);
    // Counted before the closing null pointer is added: three arguments, four entries in the
    // vector.
    int qtCount = static_cast<int>(qtArguments.size());
    qtArguments.push_back(nullptr);
    // Qt keeps a reference to the count and the pointer to the array, so both must outlive the
    // application object and the array must not grow after this.
    QGuiApplication app(qtCount, qtArguments.data());
    return runSkinCheck(commandLine.checkFolder, commandLine.sheetPath, out, err);
}

}  // namespace mr
