// The command line: a table of argument lists and what each asks for.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <ostream>

namespace mr {
namespace {

using Action = CommandLine::Action;

// One row: the arguments without the program's name, and what the parser should make of them.
// Outside the error rows an empty path is compared too, so a path nobody asked for fails.
struct Case {
    QStringList arguments;
    Action action;
    QString skin, check, sheet;  // as given to the program, after the start folder
    QString error;
};

// GoogleTest finds this overload by argument-dependent lookup and shows a failing row by its
// arguments joined with spaces, instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.arguments.join(' ').toStdString(); }

// Relative paths are joined to the start folder and tidied: from /home/u, "../other/./skin" goes
// up to /home and ends as /home/other/skin, and a trailing slash is dropped. A following option
// does not serve as a value, so "--skin --version" is an error.
const Case kCases[] = {
    {{}, Action::Run, {}, {}, {}, {}},
    {{"--skin", "myskin"}, Action::Run, "/home/u/myskin", {}, {}, {}},
    {{"--skin=/abs/skin/"}, Action::Run, "/abs/skin", {}, {}, {}},
    {{"--skin", "../other/./skin"}, Action::Run, "/home/other/skin", {}, {}, {}},
    {{"-platform", "xcb", "--skin", "s"}, Action::Run, "/home/u/s", {}, {}, {}},
    {{"--check-skin", "s"}, Action::CheckSkin, {}, "/home/u/s", {}, {}},
    {{"--check-skin", "s", "--sheet", "out.png"},
     Action::CheckSkin,
     {},
     "/home/u/s",
     "/home/u/out.png",
     {}},
    {{"--sheet=/tmp/a.png", "--check-skin=s"},
     Action::CheckSkin,
     {},
     "/home/u/s",
     "/tmp/a.png",
     {}},
    {{"--help"}, Action::Help, {}, {}, {}, {}},
    {{"-h", "--skin", "s"}, Action::Help, "/home/u/s", {}, {}, {}},
    {{"--version"}, Action::Version, {}, {}, {}, {}},
    {{"--skin"}, Action::Error, {}, {}, {}, "option '--skin' needs a folder"},
    {{"--skin="}, Action::Error, {}, {}, {}, "option '--skin' needs a folder"},
    {{"--skin", "--version"}, Action::Error, {}, {}, {}, "option '--skin' needs a folder"},
    {{"--sheet"}, Action::Error, {}, {}, {}, "option '--sheet' needs a file name"},
    {{"--skins", "s"}, Action::Error, {}, {}, {}, "unknown option '--skins'"},
    {{"--check-skin=a", "--skin=b"},
     Action::Error,
     {},
     {},
     {},
     "--skin and --check-skin cannot be used together"},
    {{"--sheet", "a.png"}, Action::Error, {}, {}, {}, "--sheet goes with --check-skin DIR"},
    {{"myskin"},
     Action::Error,
     {},
     {},
     {},
     "unexpected argument 'myskin' (a skin folder is given with --skin DIR)"},
};

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, ReadsWhatIsAsked) {
    const Case& c = GetParam();
    const CommandLine line = parseCommandLine(c.arguments, QStringLiteral("/home/u"));
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.error.toStdString(), c.error.toStdString());
    // After an error only the message is checked; the empty paths in those rows promise nothing
    // about what the parser had read before it stopped.
    if (c.action != Action::Error) {
        EXPECT_EQ(line.skinFolder.toStdString(), c.skin.toStdString());
        EXPECT_EQ(line.checkFolder.toStdString(), c.check.toStdString());
        EXPECT_EQ(line.sheetPath.toStdString(), c.sheet.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineTest, ::testing::ValuesIn(kCases));

TEST(CommandLineText, HelpNamesEveryOptionAndTheExitStatuses) {
    const QString help = helpText();
    // Only substrings are looked for, so the help's layout may change freely.
    for (const char* word : {"--skin DIR", "--check-skin DIR", "--sheet FILE.png", "--help",
                             "--version", "0 no errors", "1 errors", "2 DIR/Config.ini"}) {
        EXPECT_TRUE(help.contains(QLatin1StringView(word))) << word;
    }
    // MR_VERSION must be a macro holding a string literal, because neighbouring literals are
    // joined at compile time.
    EXPECT_EQ(versionText(), QStringLiteral("moonrambler " MR_VERSION "\n"));
}

}  // namespace
}  // namespace mr
