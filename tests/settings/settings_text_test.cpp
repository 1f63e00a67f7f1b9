// The settings file's text: it reads what Qt's INI reader reads from files the earlier versions
// of the program wrote through it, and setting integers in it moves no other byte.
#include "settings/settings_text.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace mr {
namespace {

// What Qt's reader gives for the names of [General] (names with no group), each as text, a list's
// items joined by commas.
std::map<std::string, std::string> readByQt(const QString& path) {
    QSettings settings(path, QSettings::IniFormat);
    std::map<std::string, std::string> values;
    for (const QString& key : settings.childKeys()) {
        const QVariant value = settings.value(key);
        values[key.toStdString()] = value.typeId() == QMetaType::QStringList
                                        ? value.toStringList().join(u',').toStdString()
                                        : value.toString().toStdString();
    }
    return values;
}

std::map<std::string, std::string> readByUs(const QByteArray& bytes) {
    std::map<std::string, std::string> values;
    for (const auto& [name, text] : readGeneralValues(bytes.toStdString())) {
        if (name.find('/') == std::string::npos) {
            // Compared as Qt decodes what it reads, broken UTF-8 and all.
            values[name] = QString::fromStdString(text).toStdString();
        }
    }
    return values;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The earlier versions wrote the file through Qt's INI writer: what a user typed into it came out
// of their next write in Qt's own form (lists re-joined, quotes and escapes Qt's), beside the
// integers they stored. Every such file reads here as Qt read it.
TEST(SettingsText, ReadsTheFilesEarlierVersionsWrote) {
    QTemporaryDir dir;
    const QString path = dir.filePath("MoonRmbl50.conf");
    struct Case {
        QByteArray typed;  // the file before the earlier version's write
        std::map<std::string, std::string> expect;
    };
    const std::vector<Case> cases = {
        {"", {{"HiScore1", "120"}}},
        {"[General]\nPad4=b,dpleft\nPad5=\"y, rightshoulder\"\nPad6=\nPad7= a \n",
         {{"HiScore1", "120"},
          {"Pad4", "b,dpleft"},
          {"Pad5", "y, rightshoulder"},
          {"Pad6", ""},
          {"Pad7", "a"}}},
        {"Key1=2\nKey2=3\n[Other]\nKey1=9\n", {{"HiScore1", "120"}, {"Key1", "2"}, {"Key2", "3"}}},
        {"; a comment\n[general]\nSoundMode=1\n", {{"HiScore1", "120"}, {"SoundMode", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        writeBytes(path, c.typed);
        {
            QSettings earlier(path, QSettings::IniFormat);
            earlier.setValue("HiScore1", "120");
            earlier.sync();
            ASSERT_EQ(earlier.status(), QSettings::NoError);
        }
        const QByteArray written = fileBytes(path);
        EXPECT_EQ(readByUs(written), c.expect) << written.toStdString();
        EXPECT_EQ(readByUs(written), readByQt(path)) << written.toStdString();
    }

    // Texts Qt quotes or escapes when it writes them.
    writeBytes(path, "");
    {
        QSettings earlier(path, QSettings::IniFormat);
        earlier.setValue("Semicolon", "a;b");
        earlier.setValue("Comma", "a, b");
        earlier.setValue("Equals", "a=b");
        earlier.setValue("Controls", "tab\there\nline\x01");
        earlier.setValue("Quotes", "say \"hi\" \\ bye");
        earlier.setValue("Blanks", "  both ends  ");
        earlier.setValue("At", "@start");
        earlier.setValue("Unicode", QString::fromUtf8("\xc3\xa9 \xe2\x82\xac"));
        earlier.setValue("List", QStringList{"dpup", " leftshoulder", "x,y"});
        earlier.setValue("Empty", "");
        earlier.sync();
    }
    const QByteArray written = fileBytes(path);
    EXPECT_EQ(readByUs(written), readByQt(path)) << written.toStdString();
    EXPECT_EQ(readByUs(written)["Controls"], "tab\there\nline\x01");
    EXPECT_EQ(readByUs(written)["At"], "@start");
    EXPECT_EQ(readByUs(written)["Semicolon"], "a;b");
}

// Files made by hand, with no "@" value (where Qt's reader decodes a stored type): both readers
// agree on every name of [General].
TEST(SettingsText, ReadsWhatQtsOwnReaderReads) {
    QTemporaryDir dir;
    const std::vector<QByteArray> files = {
        "[General]\nKey1=5\nHiScore1=120\n",
        "Key1 = 5 \r\nKey2=\t6\r\n",                          // blanks, CRLF
        "\xef\xbb\xbf[General]\nSoundMode=1\n",               // a byte order mark
        "[general]\nA=1\n[Other]\nB=2\n[General]\nC=3\n",     // sections, [General] twice
        "[%General]\nA=1\n[GENERAL]\nB=2\n",                  // a section named General
        "Pad1=a, b ,c\nPad2=\"a, b\"\nPad3=\" x \", y\n",     // lists and quotes
        "A=\\x41\\101\\n\\t\\\\\\\"\\q\nB=\\x4g\nC=\\x\n",    // escapes
        "A=one \\\n two\nB=3\n",                              // an escaped line break
        "A=\"one\ntwo\"\nB=3\n",                              // a quoted line break
        "; note\nA=1 ; after\n#B=2\nC\nD=4\n",                // comments and odd lines
        "%41%20b=1\nc\\d=2\n%U00e9=3\n%zz=4\n%=5\n",          // escaped keys
        "% 1=1\n%+A=2\n%U0x41=3\n%U 42 x=4\n%0x=5\n%-1=6\n",  // escapes Qt reads as numbers
        // A NUL ends an escape's digits, which are counted in characters, not bytes.
        QByteArrayLiteral("No%e\0\0=1\n%U1\0\xc3\xa9"
                          "ab=2\n%U1\0\xf0\x9f\x98\x80"
                          "ab=3\n"),
        // Byte order marks: the file's, then one starting a name on the first line, and marks
        // starting names and values further on.
        "\xef\xbb\xbf \xef\xbb\xbf"
        "K=1\n",
        "\xef\xbb\xbf\xef\xbb\xbf"
        "K=1\n\xef\xbb\xbf"
        "B=2\n \xef\xbb\xbf  C=3\nD=\xef\xbb\xbf"
        "v\nE=x, \xef\xbb\xbf"
        "y\nF=\"\xef\xbb\xbf"
        "q\"\nG=\\x41\xef\xbb\xbf"
        "z\n",
        "[a%20b]\nk=1\n[open\nm=2\n[General\nn=3\n",       // section names
        "A=1\nA=2\n[s]\nk=1\n[t]\nj=0\n[General]\nA=3\n",  // the later value wins
        "A=\xc3\xa9t\xc3\xa9\nC=\xff\xfe\n",               // UTF-8, and bytes that are not
        "A=\"\"\nB=\nC=,\nD= , \nE=\"a\"b\"c\"\n",         // empties
        "A=x=y\nB=\"p=q\"=r\n",                            // equals signs in values
    };
    int n = 0;
    for (const QByteArray& file : files) {
        // A file of its own each time: Qt keeps what it read of a path while its size and time
        // look the same.
        const QString path = dir.filePath(QString::number(n++) + ".conf");
        writeBytes(path, file);
        EXPECT_EQ(readByUs(file), readByQt(path)) << file.toStdString();
    }
}

// Stored Qt types stay the text the file holds: a colour, and the damaged line that made Qt's
// reader ask for gigabytes.
TEST(SettingsText, AStoredQtTypeIsReadAsItsText) {
    for (const std::string value :
         {"@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\0\\0\\0\\0\\0\\0\\0\\0)",
          "@Variant(\\0\\0\\0\\xGameHeight=8Q]Size)"}) {
        const auto values =
            readGeneralValues("[General]\nKey1=5\nName=" + value + "\nHiScore1=9\n");
        ASSERT_TRUE(values.contains("Name")) << value;
        EXPECT_TRUE(values.at("Name").starts_with("@Variant(")) << value;
        EXPECT_EQ(values.at("Key1"), "5");
        EXPECT_EQ(values.at("HiScore1"), "9");
    }
    EXPECT_EQ(readGeneralValues("A=@@twice\nB=@String(x)\n").at("A"), "@twice");
    EXPECT_EQ(readGeneralValues("A=@@twice\nB=@String(x)\n").at("B"), "x");
}

// Setting integers rewrites the lines of those names and adds the missing ones to [General];
// every other byte stays where it was, and the result reads as set.
TEST(SettingsText, SettingIntegersKeepsEveryOtherByte) {
    struct Case {
        const char* name;
        std::string before;
        std::vector<std::pair<std::string, int>> set;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"empty", "", {{"Key1", 2}}, "[General]\nKey1=2\n"},
        {"rewritten and added",
         "[General]\nKey1=5\n; note\n\n[Pads]\nPad1=a\n",
         {{"Key1", 2}, {"HiScore1", -9}},
         "[General]\nKey1=2\nHiScore1=-9\n; note\n\n[Pads]\nPad1=a\n"},
        {"foreign lines",
         "[General]\n; mine\nUnknown = \"x, y\"\nKey1=1\n\n[Z]\nKey1=4\n",
         {{"Key1", 7}},
         "[General]\n; mine\nUnknown = \"x, y\"\nKey1=7\n\n[Z]\nKey1=4\n"},
        {"line breaks kept",
         "[General]\r\nA=1\r\n",
         {{"Key1", 2}},
         "[General]\r\nA=1\r\nKey1=2\r\n"},
        {"earlier lines of the name go",
         "[General]\nKey1=1\nX=0\n  Key1=3\nKey1=4\n",
         {{"Key1", 2}},
         "[General]\nX=0\nKey1=2\n"},
        {"no [General] yet",
         "[Other]\nKey1=7\n",
         {{"Key1", 2}},
         "[General]\nKey1=2\n\n[Other]\nKey1=7\n"},
        {"lines before any section are in it",
         "Key2=3\n[Other]\nx=1\n",
         {{"Key1", 2}},
         "Key2=3\nKey1=2\n[Other]\nx=1\n"},
        {"a header alone",
         "[general]\n[Other]\nx=1\n",
         {{"Key1", 2}},
         "[general]\nKey1=2\n[Other]\nx=1\n"},
        {"the second [General]",
         "[Other]\nx=1\n[General]\nA=1\n",
         {{"Key1", 2}},
         "[Other]\nx=1\n[General]\nA=1\nKey1=2\n"},
        {"a comment after the value",
         "[General]\nKey1=5 ; mine\n",
         {{"Key1", 2}},
         "[General]\nKey1=2; mine\n"},
        {"no last line break", "[General]\nA=1", {{"Key1", 2}}, "[General]\nA=1\nKey1=2\n"},
        {"byte order mark",
         "\xef\xbb\xbf[Other]\nx=1\n",
         {{"Key1", 2}},
         "\xef\xbb\xbf[General]\nKey1=2\n\n[Other]\nx=1\n"},
        // The file's mark is part of the first line's name, so a blank after it is too.
        {"a blank after the byte order mark",
         "\xef\xbb\xbf Key1=5\n",
         {{"Key1", 2}},
         "\xef\xbb\xbf Key1=5\nKey1=2\n"},
        {"the first name open to the end after the byte order mark",
         "\xef\xbb\xbf Note=\"a",
         {{"Key1", 2}},
         "[General]\nKey1=2\n\n\xef\xbb\xbf Note=\"a"},
        {"an earlier line of the name goes after the byte order mark",
         "\xef\xbb\xbfKey1=1\n  Other=5\nKey1=3\n",
         {{"Key1", 2}},
         "\xef\xbb\xbf\n  Other=5\nKey1=2\n"},
        {"a quoted line holding the name",
         "[General]\nNote=\"a\nKey1=9\"\n",
         {{"Key1", 2}},
         "[General]\nNote=\"a\nKey1=9\"\nKey1=2\n"},
        {"an escaped line break",
         "[General]\nNote=a \\\nKey1=9\n",
         {{"Key1", 2}},
         "[General]\nNote=a \\\nKey1=9\nKey1=2\n"},
        {"a quote open to the end",
         "[General]\nA=1\nNote=\"two\nB=3",
         {{"Key1", 2}},
         "[General]\nA=1\nKey1=2\nNote=\"two\nB=3"},
        {"a backslash at the end",
         "[General]\nNote=a \\",
         {{"Key1", 2}},
         "[General]\nKey1=2\nNote=a \\"},
        // Whatever is written after an escaped line break at the very end joins its line.
        {"an escaped line break at the end",
         "[General]\nA=1\nNote=a \\\n",
         {{"Key1", 2}},
         "[General]\nA=1\nKey1=2\nNote=a \\\n"},
        {"an escaped CRLF at the end",
         "[General]\r\nA=1\r\nNote=a \\\r\n",
         {{"Key1", 2}},
         "[General]\r\nA=1\r\nKey1=2\r\nNote=a \\\r\n"},
        {"an escaped carriage return at the end",
         "[General]\nA=1\nNote=a \\\r",
         {{"Key1", 2}},
         "[General]\nA=1\nKey1=2\nNote=a \\\r"},
        {"an escaped line break, then a blank line",
         "[General]\nNote=a \\\n\n",
         {{"Key1", 2}},
         "[General]\nNote=a \\\n\nKey1=2\n"},
        {"nothing but an open quote",
         "Note=\"a\n[General]\nB=1",
         {{"Key1", 2}},
         "[General]\nKey1=2\n\nNote=\"a\n[General]\nB=1"},
        {"carriage returns alone", "[General]\rA=1\r", {{"Key1", 2}}, "[General]\rA=1\r\nKey1=2\n"},
        {"a name that needs escapes is left out",
         "[General]\nA=1\n",
         {{"Bad name", 1}, {"", 2}},
         "[General]\nA=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string after = withIntegers(c.before, c.set);
        EXPECT_EQ(after, c.after);
        auto expected = readGeneralValues(c.before);
        for (const auto& [name, value] : c.set) {
            if (isPlainSettingName(name)) {
                expected[name] = std::to_string(value);
            }
        }
        EXPECT_EQ(readGeneralValues(after), expected);
    }
}

}  // namespace
}  // namespace mr
