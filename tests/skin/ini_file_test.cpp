// The Config.ini reader: syntax, case, duplicates, the typed values, and files that are not
// configuration files at all.
#include "skin/ini_file.h"

#include "skin/skin_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace mr {
namespace {

// One text and what parsing it should give. For an invalid text the value field is a filler that
// the test does not compare.
struct IntegerCase {
    const char* text;
    bool valid;
    int value;
};

TEST(IniInteger, ReadsDecimalDollarHexAndZeroXHex) {
    // A sign may stand before the hex prefix, so -$10 is -16. Decimal numbers must fit a signed
    // 32-bit int, while hex may fill all 32 bits and wraps: $FFFFFFFF is -1, and one digit more
    // fails. The smallest int is spelled as a subtraction because the literal 2147483648 does not
    // fit an int.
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
        // No case parses to 12345, so finding it afterwards proves that a failed parse left the
        // output argument alone. For $G1 the call returns false and value is still 12345.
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
    // The bytes run blue, green, red from the high end, so $00FF0000 is blue and decimal 255 is
    // red. QColor's comparison includes alpha: the expected colours are opaque, so a top byte of
    // 00 must not make a colour transparent.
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
    // Both failing calls share this colour, so either of them writing to it would show in the
    // comparison below.
    QColor untouched(1, 2, 3);
    EXPECT_FALSE(parseIniColor(u"clRed", untouched));
    EXPECT_FALSE(parseIniColor(u"", untouched));
    EXPECT_EQ(untouched, QColor(1, 2, 3));
    EXPECT_EQ(invalidIntegerMessage("clRed"), "'clRed' is not a valid integer value");
}

TEST(IniFile, MatchesNamesRegardlessOfCaseAndTrimsBlanks) {
    // Blanks are trimmed around the key and the value but kept inside the value, as in "a b".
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
    // left=2 loses to Left=1 because key names match regardless of case. Top=4 stands only in the
    // repeated section, so asking for it gives the default 0, and the repeat does not add to the
    // section count.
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
    // A key above the first section header is dropped. It cannot be reached through an empty
    // section name either.
    EXPECT_FALSE(ini.value(u"", u"Orphan").has_value());
    // In the file this value ends in a backslash and a quote. The backslash does not escape the
    // quote, so the pair is stripped and the backslash stays.
    EXPECT_EQ(ini.readString(u"Common", u"Quoted", ""), "Graphics\\Skin\\");
    EXPECT_EQ(ini.readString(u"Common", u"Single", ""), "x");
    // Quotes are stripped only as a pair, so a lone opening quote remains part of the value.
    EXPECT_EQ(ini.readString(u"Common", u"Half", ""), "\"x");
    // A key with nothing after its equals sign is present with an empty value, which is different
    // from a missing key.
    ASSERT_TRUE(ini.value(u"Common", u"Empty").has_value());
    EXPECT_EQ(*ini.value(u"Common", u"Empty"), "");
    // Only the first equals sign separates the key from the value.
    EXPECT_EQ(ini.readString(u"Common", u"Eq", ""), "a=b");
}

TEST(IniFile, CrLfBomAndLatin1) {
    const IniFile crlf = IniFile::fromBytes("\xEF\xBB\xBF[Common]\r\nGameWidth=600\r\nA=b\r\n");
    // Were the byte-order mark left in the text, the first line would not start with a bracket and
    // the section would be lost.
    EXPECT_EQ(crlf.readInteger(u"Common", u"GameWidth", 0), 600);
    EXPECT_EQ(crlf.readString(u"Common", u"A", ""), "b");
    // Not UTF-8: read as Latin-1 so that such a file name can still be found.
    const IniFile latin = IniFile::fromBytes("[Image1]\nFilename=caf\xE9.bmp\n");
    EXPECT_EQ(latin.readString(u"Image1", u"Filename", ""), QString::fromUtf8("café.bmp"));
}

QByteArray encoded(QStringConverter::Encoding encoding, const QString& text) {
    // The mark has to be asked for, as the encoder writes none by default. encode() does its work
    // when its result is converted to the QByteArray, which happens here while the encoder still
    // exists.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

TEST(IniFile, ReadsTheEncodingsAWindowsEditorSaves) {
    const QString text = QString::fromUtf8("[Image1]\r\nFilename=caf\u00e9.png\r\nLeft=$10\r\n");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // In the last case the accented letter is the single byte 0xE9 followed by a full stop. That
    // is not valid UTF-8, so the reader has to fall back to Latin-1. The UTF-16 cases are
    // recognised with the help of their marks.
    const Case cases[] = {
        {"UTF-16 LE", encoded(QStringConverter::Utf16LE, text)},
        {"UTF-16 BE", encoded(QStringConverter::Utf16BE, text)},
        {"UTF-8 with its byte-order mark", encoded(QStringConverter::Utf8, text)},
        {"UTF-8", text.toUtf8()},
        {"a Western code page", text.toLatin1()},
    };
    for (const Case& c : cases) {
        const IniFile ini = IniFile::fromBytes(c.bytes);
        EXPECT_EQ(ini.readString(u"Image1", u"Filename", ""), QString::fromUtf8("caf\u00e9.png"))
            << c.name;
        EXPECT_EQ(ini.readInteger(u"Image1", u"Left", 0), 16) << c.name;
        EXPECT_EQ(ini.textFault(), "") << c.name;
    }
}

TEST(IniFile, SaysWhatIsNotText) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* fault;
    };
    // The arrays with NUL bytes need an explicit length, since a QByteArray built from a plain C
    // string stops at the first NUL. A mark commits the reader to its encoding: bad UTF-8 after
    // one is a fault, while the same without a mark is read as Latin-1. In the UTF-16 case 9 bytes
    // are a 2-byte mark, three whole characters and one byte left over.
    const Case cases[] = {
        // UTF-16 without its byte-order mark: the NUL of each ASCII character's other byte.
        {"UTF-16 without its mark", QByteArray("[\0C\0]\0", 6),
         "line 1 holds the control character 0x00: not a text file"},
        {"an escape on line 3", "[Common]\nGameWidth=1\nSkinDir=\x1b[2J\n",
         "line 3 holds the control character 0x1b: not a text file"},
        {"broken UTF-8 after its mark", "\xEF\xBB\xBF[Common]\nA=\xFF\n",
         "not valid UTF-8 after its byte-order mark"},
        {"half a UTF-16 character at the end", QByteArray("\xFF\xFE[\0A\0]\0x", 9),
         "not valid UTF-16 after its byte-order mark"},
        {"tabs and carriage returns", "[Common]\r\n\tA=1\n", ""},
        {"the end-of-file mark of old editors", "[Common]\r\nA=1\r\n\x1a", ""},
        {"one too early", "[Common]\r\n\x1a\r\nA=1\r\n",
         "line 2 holds the control character 0x1a: not a text file"},
        {"old Mac line breaks", "[Common]\rA=1\r\x02",
         "line 3 holds the control character 0x02: not a text file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniFile::fromBytes(c.bytes).textFault(), c.fault) << c.name;
    }
}

TEST(IniFile, KeepsOnlyTheKeysAsked) {
    // The filter sees the numbers as text as well as values: Image07 is refused for its leading
    // zero and image85 because records end at 84. Upper or lower case does not matter, so IMAGE84
    // and filename pass.
    const IniFile ini = IniFile::fromBytes(
        "[Common]\nGameWidth=300\nColour=red\n[Image7]\nLeft=5\n[Extra]\nLeft=1\n"
        "[Image07]\nLeft=9\n[image85]\nLeft=2\n[IMAGE84]\nfilename=a.png\n[Manual]\n",
        isSkinKey);
    EXPECT_EQ(ini.readInteger(u"Common", u"GameWidth", 0), 300);
    EXPECT_FALSE(ini.value(u"Common", u"Colour"));
    EXPECT_EQ(ini.readInteger(u"Image7", u"Left", 0), 5);
    EXPECT_EQ(ini.readString(u"Image84", u"Filename", ""), "a.png");
    EXPECT_TRUE(ini.hasSection(u"Manual"));
    for (const char16_t* other : {u"Extra", u"Image07", u"Image85"}) {
        EXPECT_FALSE(ini.hasSection(other)) << QString::fromUtf16(other).toStdString();
    }
    // Common, Image7, Image84 and Manual. Manual counts although it holds no key, and Common
    // counts although one of its keys was refused.
    EXPECT_EQ(ini.sectionCount(), 4);
}

// What a load keeps does not grow with the sections it is not asked for.
TEST(IniFile, ASkinOfHalfAMillionOtherSectionsKeepsTheSkinsOwn) {
    QByteArray bytes = "[Common]\nGameWidth=300\n";
    // Each round adds at most 26 bytes, so the whole text stays under 13 million bytes and the
    // size limit does not cut off Image84 at the end.
    for (int n = 0; n < 500000; ++n) {
        bytes += "[Extra" + QByteArray::number(n) + "]\nLeft=" + QByteArray::number(n) + "\n";
    }
    bytes += "[Image84]\nLeft=4\n";
    const IniFile ini = IniFile::fromBytes(bytes, isSkinKey);
    EXPECT_EQ(ini.sectionCount(), 2);
    EXPECT_EQ(ini.readInteger(u"Common", u"GameWidth", 0), 300);
    EXPECT_EQ(ini.readInteger(u"Image84", u"Left", 0), 4);
}

TEST(IniFile, FileNamesAndFolders) {
    const IniFile ini = IniFile::fromBytes(
        "[Common]\nA=Graphics\\Skin\nB=Graphics/Skin/\nC=\nD=sub\\face.bmp\nE=nil\nF=NIL\n");
    // Backslashes become slashes and the result ends in exactly one slash, whether or not the file
    // had one.
    EXPECT_EQ(ini.readFolder(u"Common", u"A", ""), "Graphics/Skin/");
    EXPECT_EQ(ini.readFolder(u"Common", u"B", ""), "Graphics/Skin/");
    // The key exists, so its empty value is used instead of the default, and the added slash is
    // all that is left.
    EXPECT_EQ(ini.readFolder(u"Common", u"C", ""), "/");
    // The default goes through the same conversion as a value from the file.
    EXPECT_EQ(ini.readFolder(u"Common", u"Missing", "Graphics\\Backdrops\\"),
              "Graphics/Backdrops/");
    EXPECT_EQ(ini.readFileName(u"Common", u"D", ""), "sub/face.bmp");
    // Both nil and an empty value mean that there is no file. The test for nil is case-sensitive,
    // so NIL is an ordinary file name.
    EXPECT_TRUE(isNoFile(ini.readFileName(u"Common", u"E", "x")));
    EXPECT_TRUE(isNoFile(ini.readFileName(u"Common", u"C", "x")));
    EXPECT_FALSE(isNoFile(ini.readFileName(u"Common", u"F", "x")));
}

TEST(IniFile, MissingOrUnreadableFileIsEmpty) {
    QString error;
    const IniFile ini = IniFile::fromFile("/nonexistent/Config.ini", &error);
    EXPECT_EQ(ini.sectionCount(), 0);
    EXPECT_FALSE(error.isEmpty());
    // Cleared before each further call, so that a message left from the previous one cannot
    // satisfy the check.
    error.clear();
    // A directory exists but cannot be read as a file, so it has to give an error and no sections
    // as well.
    EXPECT_EQ(IniFile::fromFile("/", &error).sectionCount(), 0);
    EXPECT_FALSE(error.isEmpty());
    // A FIFO is not opened: opening one would wait for a writer that never comes.
    QTemporaryDir dir;
    const QString fifo = dir.filePath("Config.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    error.clear();
    EXPECT_EQ(IniFile::fromFile(fifo, &error).sectionCount(), 0);
    EXPECT_EQ(error, "not a regular file");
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
    // An empty value is present but is no integer, so it is reported like abc. That makes two
    // reports from four reads.
    EXPECT_EQ(ini.readInteger(u"Image3", u"Width", 5), 5);
    EXPECT_EQ(ini.readInteger(u"Image3", u"Height", 9), 9);  // missing: the default, quietly
    EXPECT_EQ(heard, QStringList({"Image3 Left 'abc' 7", "Image3 Width '' 5"}));
}

TEST(IniFileRobustness, BinaryGarbageGivesDefaults) {
    QByteArray bytes(256 * 1024, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(42);
    for (auto& b : bytes) {
        b = static_cast<char>(random.bounded(256));
    }
    // The leading line break ends whatever line the garbage left open, so the header stands on a
    // line of its own.
    bytes.append("\n[Common]\nGameWidth=600\n");
    const IniFile ini = IniFile::fromBytes(bytes);
    EXPECT_EQ(ini.readInteger(u"Common", u"GameWidth", 0), 600);
    EXPECT_EQ(ini.readInteger(u"Image1", u"Left", -1), -1);
}

TEST(IniFileRobustness, VeryLongLinesAndManySections) {
    // The name and the value of 4 MiB each, with the sections added below, stay under the reader's
    // size limit, so nothing here is lost to truncation.
    QByteArray bytes = "[" + QByteArray(4 * 1024 * 1024, 'S') +
                       "]\nKey=" + QByteArray(4 * 1024 * 1024, 'v') + "\n";
    for (int n = 1; n <= 100000; ++n) {
        bytes += "[Image" + QByteArray::number(n) + "]\nLeft=" + QByteArray::number(n) + "\n";
    }
    bytes += "[Image5]\nLeft=-1\n";
    const IniFile ini = IniFile::fromBytes(bytes);
    // The long section and 100000 numbered ones. The second Image5 adds none, and its Left=-1 does
    // not replace 5.
    EXPECT_EQ(ini.sectionCount(), 100001);
    EXPECT_EQ(ini.readInteger(u"Image100000", u"Left", 0), 100000);
    EXPECT_EQ(ini.readInteger(u"Image5", u"Left", 0), 5);
    // The section was written with capital S, so this lookup also compares a name of 4 MiB
    // regardless of case.
    EXPECT_EQ(ini.readString(QString(4 * 1024 * 1024, u's'), u"key", "").size(), 4 * 1024 * 1024);
}

TEST(IniFileRobustness, OnlyTheFirstSixteenMegabytesAreRead) {
    QByteArray bytes = "[A]\nKey=1\n";
    // The text before the padding is 10 bytes long, so section B starts 10 bytes beyond the limit
    // and is dropped whole, while A is still read.
    bytes += QByteArray(IniFile::kMaxBytes, '\n');
    bytes += "[B]\nKey=2\n";
    const IniFile ini = IniFile::fromBytes(bytes);
    EXPECT_EQ(ini.readInteger(u"A", u"Key", 0), 1);
    EXPECT_EQ(ini.readInteger(u"B", u"Key", 0), 0);
    EXPECT_TRUE(ini.truncated());
}

TEST(IniFileRobustness, AFileOfExactlySixteenMegabytesIsWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    QByteArray bytes = "[A]\nKey=1\n";
    // Pads to the limit exactly. With extra = 0 the file just fits, and with extra = 1 it is a
    // single byte too long, which must be enough to report truncation.
    bytes += QByteArray(IniFile::kMaxBytes - bytes.size(), '\n');
    for (const int extra : {0, 1}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes + QByteArray(extra, '\n'));
        // Closing flushes the buffered bytes, so the reader that opens the same path next sees the
        // full length.
        file.close();
        const IniFile ini = IniFile::fromFile(path);
        EXPECT_EQ(ini.truncated(), extra == 1) << extra;
        EXPECT_EQ(ini.readInteger(u"A", u"Key", 0), 1);
    }
}

}  // namespace
}  // namespace mr
