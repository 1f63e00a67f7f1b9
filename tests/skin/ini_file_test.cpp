// The Config.ini reader: syntax, case, duplicates, the typed values, and files that are not
// configuration files at all.
#include "skin/ini_file.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace mr {
namespace {

struct IntegerCase {
    const char* text;
    bool valid;
    int value;
};

TEST(IniInteger, ReadsDecimalDollarHexAndZeroXHex) {
    const IntegerCase cases[] = {
        {"16", true, 16},
        {"$10", true, 16},
        {"0x10", true, 16},
        {"0X1f", true, 31},
        {"$00ff00ff", true, 0x00ff00ff},
        {"-5", true, -5},
        {"+7", true, 7},
        {"-$10", true, -16},
        {"007", true, 7},
        {" 42 ", true, 42},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"$FFFFFFFF", true, -1},  // hex spans all 32 bits
        {"2147483648", false, 0},
        {"$100000000", false, 0},
        {"99999999999999999999", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"-", false, 0},
        {"1 2", false, 0},
        {"12abc", false, 0},
        {"10 ; comment", false, 0},  // no comments after a value
        {"1.5", false, 0},
        {"$G1", false, 0},
    };
    for (const auto& c : cases) {
        int value = 12345;
        EXPECT_EQ(parseIniInteger(QString::fromUtf8(c.text), value), c.valid) << c.text;
        EXPECT_EQ(value, c.valid ? c.value : 12345) << c.text;
    }
}

TEST(IniColor, LowByteIsRedTopByteIgnored) {
    struct Case {
        const char* text;
        QColor color;
    };
    const Case cases[] = {
        {"$00ff00ff", QColor(255, 0, 255)}, {"$00000000", QColor(0, 0, 0)},
        {"$000000FF", QColor(255, 0, 0)},   {"$0000FF00", QColor(0, 255, 0)},
        {"$00FF0000", QColor(0, 0, 255)},   {"255", QColor(255, 0, 0)},
        {"$FF00FF00", QColor(0, 255, 0)},
    };
    for (const auto& c : cases) {
        QColor color;
        ASSERT_TRUE(parseIniColor(QString::fromUtf8(c.text), color)) << c.text;
        EXPECT_EQ(color, c.color) << c.text;
    }
    QColor untouched(1, 2, 3);
    EXPECT_FALSE(parseIniColor(u"clRed", untouched));
    EXPECT_FALSE(parseIniColor(u"", untouched));
    EXPECT_EQ(untouched, QColor(1, 2, 3));
    EXPECT_EQ(invalidIntegerMessage("clRed"), "'clRed' is not a valid integer value");
}

TEST(IniFile, MatchesNamesRegardlessOfCaseAndTrimsBlanks) {
    const IniFile ini = IniFile::fromBytes("[CoMmOn]\n  GameWidth =  600  \n\tskindir=a b \n");
    EXPECT_EQ(ini.readInteger(u"common", u"GAMEWIDTH", 1), 600);
    EXPECT_EQ(ini.readString(u"COMMON", u"SkinDir", "x"), "a b");
    EXPECT_EQ(ini.readString(u"Common", u"Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.readString(u"Nowhere", u"SkinDir", "dflt"), "dflt");
}

TEST(IniFile, FirstOfDuplicateSectionsAndKeysWins) {
    // A repeated section is ignored as a whole, keys it alone holds included.
    const IniFile ini =
        IniFile::fromBytes("[Image1]\nLeft=1\nleft=2\n[image1]\nLeft=3\nTop=4\n[Image2]\nLeft=5\n");
    EXPECT_EQ(ini.readInteger(u"Image1", u"Left", 0), 1);
    EXPECT_EQ(ini.readInteger(u"Image1", u"Top", 0), 0);
    EXPECT_EQ(ini.readInteger(u"Image2", u"Left", 0), 5);
    EXPECT_EQ(ini.sectionCount(), 2);
}

TEST(IniFile, CommentsStrayLinesAndQuotes) {
    const IniFile ini = IniFile::fromBytes(
        "Orphan=1\n"
        "; [Common]\n"
        "[Common]\n"
        ";GameWidth=1\n"
        "  ; GameHeight=2\n"
        "no equals sign here\n"
        "=novalue\n"
        "Quoted=\"Graphics\\Skin\\\"\n"
        "Single='x'\n"
        "Half=\"x\n"
        "Empty=\n"
        "Eq=a=b\n");
    EXPECT_EQ(ini.readInteger(u"Common", u"GameWidth", 7), 7);
    EXPECT_EQ(ini.readInteger(u"Common", u"GameHeight", 7), 7);
    EXPECT_FALSE(ini.value(u"", u"Orphan").has_value());
    EXPECT_EQ(ini.readString(u"Common", u"Quoted", ""), "Graphics\\Skin\\");
    EXPECT_EQ(ini.readString(u"Common", u"Single", ""), "x");
    EXPECT_EQ(ini.readString(u"Common", u"Half", ""), "\"x");
    ASSERT_TRUE(ini.value(u"Common", u"Empty").has_value());
    EXPECT_EQ(*ini.value(u"Common", u"Empty"), "");
    EXPECT_EQ(ini.readString(u"Common", u"Eq", ""), "a=b");
}

TEST(IniFile, CrLfBomAndLatin1) {
    const IniFile crlf = IniFile::fromBytes("\xEF\xBB\xBF[Common]\r\nGameWidth=600\r\nA=b\r\n");
    EXPECT_EQ(crlf.readInteger(u"Common", u"GameWidth", 0), 600);
    EXPECT_EQ(crlf.readString(u"Common", u"A", ""), "b");
    // Not UTF-8: read as Latin-1 so that such a file name can still be found.
    const IniFile latin = IniFile::fromBytes("[Image1]\nFilename=caf\xE9.bmp\n");
    EXPECT_EQ(latin.readString(u"Image1", u"Filename", ""), QString::fromUtf8("café.bmp"));
}

TEST(IniFile, FileNamesAndFolders) {
    const IniFile ini = IniFile::fromBytes(
        "[Common]\nA=Graphics\\Skin\nB=Graphics/Skin/\nC=\nD=sub\\face.bmp\nE=nil\nF=NIL\n");
    EXPECT_EQ(ini.readFolder(u"Common", u"A", ""), "Graphics/Skin/");
    EXPECT_EQ(ini.readFolder(u"Common", u"B", ""), "Graphics/Skin/");
    EXPECT_EQ(ini.readFolder(u"Common", u"C", ""), "/");
    EXPECT_EQ(ini.readFolder(u"Common", u"Missing", "Graphics\\Backdrops\\"),
              "Graphics/Backdrops/");
    EXPECT_EQ(ini.readFileName(u"Common", u"D", ""), "sub/face.bmp");
    EXPECT_TRUE(isNoFile(ini.readFileName(u"Common", u"E", "x")));
    EXPECT_TRUE(isNoFile(ini.readFileName(u"Common", u"C", "x")));
    EXPECT_FALSE(isNoFile(ini.readFileName(u"Common", u"F", "x")));
}

TEST(IniFile, MissingOrUnreadableFileIsEmpty) {
    QString error;
    const IniFile ini = IniFile::fromFile("/nonexistent/Config.ini", &error);
    EXPECT_EQ(ini.sectionCount(), 0);
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_EQ(IniFile::fromFile("/", &error).sectionCount(), 0);
    EXPECT_FALSE(error.isEmpty());
}

TEST(IniFile, FallbackObserverHearsOnlyTextThatIsNoInteger) {
    IniFile ini = IniFile::fromBytes("[Image3]\nLeft=abc\nTop=12\nWidth=\n");
    EXPECT_TRUE(ini.hasSection(u"image3"));
    EXPECT_FALSE(ini.hasSection(u"Image4"));
    QStringList heard;
    ini.setFallbackObserver(
        [&heard](QStringView section, QStringView key, const QString& text, int used) {
            heard << QStringLiteral("%1 %2 '%3' %4").arg(section, key, text).arg(used);
        });
    EXPECT_EQ(ini.readInteger(u"Image3", u"Left", 7), 7);
    EXPECT_EQ(ini.readInteger(u"Image3", u"Top", 7), 12);
    EXPECT_EQ(ini.readInteger(u"Image3", u"Width", 5), 5);
    EXPECT_EQ(ini.readInteger(u"Image3", u"Height", 9), 9);  // missing: the default, quietly
    EXPECT_EQ(heard, QStringList({"Image3 Left 'abc' 7", "Image3 Width '' 5"}));
}

TEST(IniFileRobustness, BinaryGarbageGivesDefaults) {
    QByteArray bytes(256 * 1024, '\0');
    QRandomGenerator random(42);
    for (auto& b : bytes) {
        b = static_cast<char>(random.bounded(256));
    }
    bytes.append("\n[Common]\nGameWidth=600\n");
    const IniFile ini = IniFile::fromBytes(bytes);
    EXPECT_EQ(ini.readInteger(u"Common", u"GameWidth", 0), 600);
    EXPECT_EQ(ini.readInteger(u"Image1", u"Left", -1), -1);
}

TEST(IniFileRobustness, VeryLongLinesAndManySections) {
    QByteArray bytes = "[" + QByteArray(4 * 1024 * 1024, 'S') +
                       "]\nKey=" + QByteArray(4 * 1024 * 1024, 'v') + "\n";
    for (int n = 1; n <= 100000; ++n) {
        bytes += "[Image" + QByteArray::number(n) + "]\nLeft=" + QByteArray::number(n) + "\n";
    }
    bytes += "[Image5]\nLeft=-1\n";
    const IniFile ini = IniFile::fromBytes(bytes);
    EXPECT_EQ(ini.sectionCount(), 100001);
    EXPECT_EQ(ini.readInteger(u"Image100000", u"Left", 0), 100000);
    EXPECT_EQ(ini.readInteger(u"Image5", u"Left", 0), 5);
    EXPECT_EQ(ini.readString(QString(4 * 1024 * 1024, u's'), u"key", "").size(), 4 * 1024 * 1024);
}

TEST(IniFileRobustness, OnlyTheFirstSixteenMegabytesAreRead) {
    QByteArray bytes = "[A]\nKey=1\n";
    bytes += QByteArray(IniFile::kMaxBytes, '\n');
    bytes += "[B]\nKey=2\n";
    const IniFile ini = IniFile::fromBytes(bytes);
    EXPECT_EQ(ini.readInteger(u"A", u"Key", 0), 1);
    EXPECT_EQ(ini.readInteger(u"B", u"Key", 0), 0);
}

}  // namespace
}  // namespace mr
