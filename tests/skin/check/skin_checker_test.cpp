// The skin checker on a table of small fixture skins, each with one fault (and one with none):
// the exact lines it prints and its exit status.

#include "skin/check/skin_checker.h"

#include "skin_fixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace mr {
namespace {

using test::FixtureSkin;
using test::solid;

// What the checker prints for a skin, with the fixture's folder written DIR.
std::vector<std::string> printed(const FixtureSkin& skin, const SkinCheck& check) {
    // The fixture's folder differs from run to run, so its path becomes DIR in each line; only
    // then can the table hold fixed texts. The summary goes last, which is why every expected list
    // ends with it. The path is replaced after the line is built, so the checker itself still
    // works on the real folder.
    std::vector<std::string> lines;
    for (const SkinFinding& f : check.findings) {
        lines.push_back(findingLine(f).replace(skin.path(), QStringLiteral("DIR")).toStdString());
    }
    lines.push_back(
        summaryLine(skin.path(), check).replace(skin.path(), QStringLiteral("DIR")).toStdString());
    return lines;
}

// Brings the expected lines to the type printed() returns, so that EXPECT_EQ compares two vectors
// line by line and prints both as readable text when they differ.
std::vector<std::string> strings(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& s : list) {
        out.push_back(s.toStdString());
    }
    return out;
}

// One row of the table: a change made to an otherwise whole fixture skin, and everything the
// checker must then say about it. The name is shown by PrintTo and also becomes the test's name,
// so it has to stay unique once its punctuation is taken out.
struct Case {
    const char* name;
    // Runs on a fresh skin before write(), so it may both set values of Config.ini and replace,
    // remove or add files beside it.
    std::function<void(FixtureSkin&)> change;
    // The whole output in printed order, with DIR for the skin's folder. A line too many fails the
    // test just as a missing one does.
    QStringList lines;  // the findings, then the summary
    // In this table 0 goes with no errors, whatever the number of warnings, 1 with errors in a
    // skin whose Config.ini could be read, and 2 with a Config.ini that is missing or fails to
    // read.
    int exitStatus;
};

// GoogleTest finds this function by argument lookup, so it must stay in the namespace of Case.
// Without it a failing test would show its parameter as a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Appends one PNG chunk: the length, the four letters of the type, the data, then a CRC-32. The
// checksum has to be right, or a decoder may turn the file down as damaged before it looks at the
// size the header claims.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    const auto put32 = [&png](quint32 v) {
        // PNG stores integers with the high byte first, so the shifts go 24, 16, 8, 0: 40000,
        // which is 0x9C40, is written as 00 00 9C 40.
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.append(static_cast<char>((v >> shift) & 0xFF));
        }
    };
    // Type and data are joined because the CRC covers both; the length in front is not part of it.
    const QByteArray chunk = QByteArray(type) + data;
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : chunk) {
        // The cast matters where char is signed: a byte such as 0x9C would otherwise be widened
        // with ones and flip the upper 24 bits of the CRC as well.
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k) {
            // The bracket at the end is all ones when the bit about to be shifted out is 1 and
            // zero when it is 0, so the polynomial is applied just for the 1 bits, without a
            // branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    // The length counts the data alone, without type or CRC: 13 for the IHDR built below, 0 for
    // the empty IDAT and IEND.
    put32(static_cast<quint32>(data.size()));
    png.append(chunk);
    // CRC-32 ends with all bits inverted, matching the all-ones value it starts from.
    put32(~crc);
}

// A PNG whose valid header claims a huge width, with no pixels behind it.
QByteArray pngClaimingWidth(quint32 width) {
    // The length is given so that exactly the eight bytes of the PNG signature are taken.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    // Width comes first, then height, four bytes each. The height stays at 10, so the width is the
    // one unusual number in the header.
    for (const quint32 v : {width, 10u}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            header.append(static_cast<char>((v >> shift) & 0xFF));
        }
    }
    // The explicit 5 is needed because the text holds zero bytes, at the first of which a plain C
    // string would end. With the two sizes this makes the 13 bytes an IHDR must have.
    header.append("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    appendChunk(png, "IHDR", header);
    // The chunk is there because a PNG needs at least one IDAT, yet it is empty: the expected
    // "Picture too large" can come from the header alone, not from decoded pixels.
    appendChunk(png, "IDAT", {});
    appendChunk(png, "IEND", {});
    return png;
}

// A figure of the fixture's size with a few pixels in the colour key.
QImage figureWithKeyPixels(int record, int keyPixels) {
    // The picture takes the size of its record's element, so that the key pixels are its one fault
    // and no line about a size joins the expected one.
    const Rect r = FixtureSkin::placeOf(record);
    QImage image = solid(r.width, r.height, FixtureSkin::colourOf(record));
    for (int i = 0; i < keyPixels; ++i) {
        // The pixels run along the top row from the left, so keyPixels must not pass the element's
        // width. The one caller asks for 3 and expects "3 visible pixels" in the warning.
        image.setPixelColor(i, 0, QColor(255, 0, 255));
    }
    return image;
}

// These three summaries must stay above kCases: objects of one file are initialised in the order
// they are defined, and the table copies them while it is being built. Rows with two findings
// spell out their own summary.
const QString kClean = QStringLiteral("checked DIR: no errors, no warnings");
const QString kOneError = QStringLiteral("checked DIR: 1 error, no warnings");
const QString kOneWarning = QStringLiteral("checked DIR: no errors, 1 warning");

// One fault can give two lines, because later checks see the value that replaced the wrong one: a
// width of -4 is reported, 0 is used, and the record is then also reported as a picture with no
// size. The first row, with no fault, shows that the fixture by itself gives no finding, so each
// line elsewhere comes from the row's change.
const Case kCases[] = {
    {"no fault", [](FixtureSkin&) {}, {kClean}, 0},
    {"Config.ini missing",
     [](FixtureSkin& s) { s.removeFile("Config.ini"); },
     {"error: DIR/Config.ini: not found", kOneError},
     2},
    // Run as root, no file is kept from reading by its mode: a file whose reading fails stands
    // for one the user may not read.
    {"Config.ini unreadable",
     [](FixtureSkin& s) { s.linkConfigTo("/proc/self/mem"); },
     {"error: DIR/Config.ini: cannot be read: Input/output error", kOneError},
     2},
    {"Config.ini saved as UTF-16",
     [](FixtureSkin& s) { s.saveConfigAs(QStringConverter::Utf16LE); },
     {kClean},
     0},
    {"Config.ini saved as UTF-16 big-endian",
     [](FixtureSkin& s) { s.saveConfigAs(QStringConverter::Utf16BE); },
     {kClean},
     0},
    {"Config.ini larger than the program reads",
     [](FixtureSkin& s) { s.set("Padding", "Text", QString(16 * 1024 * 1024, u'x')); },
     {"error: DIR/Config.ini: larger than the 16 MiB the program reads: the rest is left out",
      kOneError},
     1},
    {"Config.ini holding a control character",
     [](FixtureSkin& s) { s.set("Common", "Note", QStringLiteral("\x01")); },
     {"error: DIR/Config.ini: line 5 holds the control character 0x01: not a text file", kOneError},
     1},
    {"a place that is no integer",
     [](FixtureSkin& s) { s.set("Image20", "Left", "abc"); },
     {"error: record 20 im_panel_miss_01 Left: 'abc' is not a valid integer value: 0 is used",
      kOneError},
     1},
    {"a face size that is no integer",
     [](FixtureSkin& s) {
         s.set("Common", "GameWidth", "wide");
         // The face the default width gives is as wide as its picture.
         s.set("Image1", "Width", "558");
         // The top-left pixel keeps the colour key, since a face without one would add the warning
         // about the see-through outline. The height stays at the fixture's 120.
         s.writePicture("Graphics/face.png", [] {
             QImage face = solid(558, 120, QColor(120, 120, 120));
             face.setPixelColor(0, 0, QColor(255, 0, 255));
             return face;
         }());
     },
     {"error: [Common] GameWidth: 'wide' is not a valid integer value: 558 is used", kOneError},
     1},
    {"an unknown picture extension",
     [](FixtureSkin& s) {
         // The file is really there, so the expected line can only be about its extension and not
         // about a missing picture.
         s.writeBytes("Graphics/label.gif", "GIF89a");
         s.set("Image18", "Filename", "label.gif");
     },
     {"error: record 18 im_panel_game_a, Graphics/label.gif: Unknown picture file extension "
      "(.gif): the program stops loading the skin here",
      kOneError},
     1},
    {"a metafile picture",
     [](FixtureSkin& s) {
         s.writeBytes("Graphics/label.wmf", "\xD7\xCD\xC6\x9A");
         s.set("Image19", "Filename", "label.wmf");
     },
     {"error: record 19 im_panel_game_b, Graphics/label.wmf: Windows metafile pictures (.wmf) "
      "cannot be decoded by this program; use PNG or BMP instead: DIR/Graphics/label.wmf: the "
      "program stops loading the skin here",
      kOneError},
     1},
    {"a picture that does not decode",
     [](FixtureSkin& s) { s.writeBytes("Graphics/f21.png", "\x89PNG\r\n\x1a\n not a picture"); },
     {"error: record 21 im_panel_miss_02, Graphics/f21.png: Unable to read image data: "
      "DIR/Graphics/f21.png: the program stops loading the skin here",
      kOneError},
     1},
    {"a picture that is a FIFO",
     [](FixtureSkin& s) {
         // The name has to be free first: mkfifo fails when the path already exists.
         s.removeFile("Graphics/f24.png");
         // Opening a FIFO for reading normally waits until someone opens it for writing, and
         // nobody does here. A checker that opened it before looking at its type would hang the
         // test instead of failing it.
         ASSERT_EQ(::mkfifo(QFile::encodeName(s.path("Graphics/f24.png")).constData(), 0600), 0);
     },
     {"error: record 24 im_panel_miss_05, Graphics/f24.png: not a regular file: the red "
      "placeholder shows",
      kOneError},
     1},
    {"a picture that is a device",
     [](FixtureSkin& s) {
         s.removeFile("Graphics/f25.png");
         // The link leads to a device whose data never ends, so reading it to the end would not
         // finish. The type that counts is that of the link's target, not of the link.
         ASSERT_TRUE(QFile::link("/dev/zero", s.path("Graphics/f25.png")));
     },
     {"error: record 25 im_panel_miss_06, Graphics/f25.png: not a regular file: the red "
      "placeholder shows",
      kOneError},
     1},
    // Run as root, no file is kept from reading by its mode: the process's own memory, which
    // fails to read from its start, stands for one the user may not read.
    {"a picture that cannot be read",
     [](FixtureSkin& s) {
         s.removeFile("Graphics/f26.png");
         // Unlike the FIFO and the device, this file counts as a regular one, so it passes the
         // check of the type and fails only when it is read. That is why the line says the program
         // stops loading, where the other two show the red placeholder.
         ASSERT_TRUE(QFile::link("/proc/self/mem", s.path("Graphics/f26.png")));
     },
     {"error: record 26 im_panel_miss_07, Graphics/f26.png: Input/output error: "
      "DIR/Graphics/f26.png: the program stops loading the skin here",
      kOneError},
     1},
    {"a JPEG of thousands of scans",
     [](FixtureSkin& s) {
         // At 8 x 8 pixels the size gives no reason to refuse the picture; only the 3000 scans,
         // far over the limit of 100, can bring the error.
         s.writeBytes("Graphics/f27.jpg", test::progressiveJpeg(QSize(8, 8), 3000));
         s.set("Image27", "Filename", "f27.jpg");
     },
     {"error: record 27 im_panel_miss_08, Graphics/f27.jpg: a JPEG of more than 100 scans, "
      "which would take minutes to decode: the red placeholder shows",
      kOneError},
     1},
    {"a backdrop that is a FIFO",
     [](FixtureSkin& s) {
         s.set("Fullscreen", "BackdropFile", "night.png");
         // mkfifo does not create folders, so the one for backdrops is made first. The row sets no
         // BackdropDir, and the expected line shows that Graphics/Backdrops is then used.
         QDir().mkpath(s.path("Graphics/Backdrops"));
         ASSERT_EQ(
             ::mkfifo(QFile::encodeName(s.path("Graphics/Backdrops/night.png")).constData(), 0600),
             0);
     },
     {"warning: [Fullscreen] BackdropFile, Graphics/Backdrops/night.png: not a regular file: no "
      "backdrop shows",
      kOneWarning},
     0},
    {"a file name holding an escape sequence",
     [](FixtureSkin& s) { s.set("Image28", "Filename", QStringLiteral("\x1b]0;pwned\x07.png")); },
     {"error: DIR/Config.ini: line 176 holds the control character 0x1b: not a text file",
      "error: record 28 im_panel_miss_09, Graphics/\\033]0;pwned\\007.png: not found: the red "
      "placeholder shows",
      "checked DIR: 2 errors, no warnings"},
     1},
    {"a picture too large",
     [](FixtureSkin& s) { s.writeBytes("Graphics/f22.png", pngClaimingWidth(40000)); },
     {"error: record 22 im_panel_miss_03, Graphics/f22.png: Picture too large (40000 x 10 "
      "pixels): DIR/Graphics/f22.png: the program stops loading the skin here",
      kOneError},
     1},
    {"a named file that is missing",
     [](FixtureSkin& s) { s.removeFile("Graphics/f53.png"); },
     {"error: record 53 im_hero_14, Graphics/f53.png: not found: the red placeholder shows",
      kOneError},
     1},
    {"a colour that does not parse",
     [](FixtureSkin& s) { s.set("VideoMode", "TranspColor", "pink"); },
     {"error: [VideoMode] TranspColor: 'pink' is not a valid integer value: the program stops "
      "loading the skin here",
      kOneError},
     1},
    {"a full-screen colour that does not parse",
     [](FixtureSkin& s) { s.set("Fullscreen", "BgColor", "night"); },
     {"error: [Fullscreen] BgColor: 'night' is not a valid integer value: the program stops "
      "loading the skin here",
      kOneError},
     1},
    {"a record missing",
     [](FixtureSkin& s) { s.removeSection("Image61"); },
     {"warning: record 61 im_item_11: no section [Image61]: the element sits at the face's "
      "top-left corner with no size",
      kOneWarning},
     0},
    {"a picture but no size",
     [](FixtureSkin& s) { s.set("Image62", "Width", "0"); },
     {"warning: record 62 im_item_12, Graphics/f62.png: a picture but no size: it never shows",
      kOneWarning},
     0},
    {"a size but no picture",
     [](FixtureSkin& s) { s.set("Image63", "Filename", "nil"); },
     {"warning: record 63 im_item_13: a size (8 x 8) but no picture: nothing shows there",
      kOneWarning},
     0},
    {"a pressed picture but no size and no picture",
     [](FixtureSkin& s) { s.set("Image3", "Filename", ""); },
     {"warning: record 3 btn_game_a_down: a size (10 x 10) but no picture: nothing shows there",
      kOneWarning},
     0},
    {"a picture larger than its element",
     [](FixtureSkin& s) { s.writePicture("Graphics/f64.png", solid(11, 9, Qt::darkGreen)); },
     {"warning: record 64 im_item_14, Graphics/f64.png: the picture (11 x 9) is larger than its "
      "element (8 x 8): 3 pixels across and 1 down are cut off",
      kOneWarning},
     0},
    {"a picture smaller than its element",
     [](FixtureSkin& s) { s.writePicture("Graphics/f65.png", solid(6, 8, Qt::darkGreen)); },
     {"warning: record 65 im_item_15, Graphics/f65.png: the picture (6 x 8) is smaller than its "
      "element (8 x 8)",
      kOneWarning},
     0},
    {"an element reaching outside the face",
     [](FixtureSkin& s) { s.set("Image66", "Top", "115"); },
     {"warning: record 66 im_item_16, Graphics/f66.png: the element at 10,115 8 x 8 reaches "
      "outside the face (200 x 120)",
      kOneWarning},
     0},
    {"a negative width",
     [](FixtureSkin& s) { s.set("Image68", "Width", "-4"); },
     {"warning: record 68 im_item_18 Width: -4 is outside 0..1048576: 0 is used",
      "warning: record 68 im_item_18, Graphics/f68.png: a picture but no size: it never shows",
      "checked DIR: no errors, 2 warnings"},
     0},
    {"a clickable area with no size",
     [](FixtureSkin& s) { s.set("Image4", "Height", "0"); },
     {"warning: record 4 btn_game_a_top: the clickable area has no size: the mouse cannot press "
      "it",
      kOneWarning},
     0},
    {"a clickable area not covering its pressed picture",
     [](FixtureSkin& s) { s.set("Image6", "Left", "18"); },
     {"warning: record 6 btn_game_b_top: the clickable area (18,100 10 x 10) does not cover its "
      "pressed picture (record 5 at 16,100 10 x 10)",
      kOneWarning},
     0},
    {"a digit picture of another size",
     [](FixtureSkin& s) { s.writePicture("Graphics/f45.png", solid(7, 10, Qt::black)); },
     {"warning: record 45 im_panel_number_2, Graphics/f45.png: the digit picture (7 x 10) "
      "differs in size from the digit 0 (6 x 10)",
      kOneWarning},
     0},
    {"a digit slot of another size",
     [](FixtureSkin& s) { s.set("Image31", "Width", "7"); },
     {"warning: record 31 im_panel_digit_pos_2: the digit slot (7 x 10) is not the size of the "
      "digit pictures (6 x 10)",
      kOneWarning},
     0},
    {"a figure with pixels in the colour key",
     [](FixtureSkin& s) { s.writePicture("Graphics/f67.png", figureWithKeyPixels(67, 3)); },
     {"warning: record 67 im_item_17, Graphics/f67.png: 3 visible pixels have the colour key "
      "$00FF00FF: see-through in a window",
      kOneWarning},
     0},
    {"a face without the colour key",
     [](FixtureSkin& s) {
         // Same size and grey as the fixture's face, but with no pixel in the key colour, so
         // nothing except the missing outline is reported.
         s.writePicture("Graphics/face.png", solid(200, 120, QColor(120, 120, 120)));
     },
     {"warning: record 1 im_background, Graphics/face.png: no pixel of the face has the colour "
      "key $00FF00FF: the window has no see-through outline",
      kOneWarning},
     0},
    {"a backdrop named but missing",
     [](FixtureSkin& s) { s.set("Fullscreen", "BackdropFile", "night.png"); },
     {"warning: [Fullscreen] BackdropFile, Graphics/Backdrops/night.png: not found: no backdrop "
      "shows",
      kOneWarning},
     0},
    {"a logo named but missing",
     [](FixtureSkin& s) {
         // The value ends in a Windows separator, and the expected path is art/logo.png: the
         // backslash turns into one slash and no second one is added. The logo row below gives the
         // folder without a separator and reaches the same path.
         s.set("Fullscreen", "BackdropDir", "art\\");
         s.set("Fullscreen", "LogoFile", "logo.png");
     },
     {"warning: [Fullscreen] LogoFile, art/logo.png: not found: no logo shows", kOneWarning},
     0},
    {"a logo corner that is none",
     [](FixtureSkin& s) {
         // The logo must exist here, or the missing file would be reported as well as the corner.
         s.writePicture("art/logo.png", solid(20, 10, Qt::white));
         s.set("Fullscreen", "BackdropDir", "art");
         s.set("Fullscreen", "LogoFile", "logo.png");
         s.set("Fullscreen", "LogoPosition", "9");
     },
     {"warning: [Fullscreen] LogoPosition: 9 is no corner (0 to 3): the logo stays where it "
      "was, at the top left at first",
      kOneWarning},
     0},
    {"offsets that put the face off the screen",
     [](FixtureSkin& s) { s.set("Fullscreen", "GameOffsetX", "1800"); },
     {"warning: [Fullscreen] GameOffsetX, GameOffsetY: the face at 1800,480 (200 x 120) "
      "reaches outside a 1920 x 1080 screen",
      kOneWarning},
     0},
    {"an offset at the end of 32 bits",
     [](FixtureSkin& s) { s.set("Fullscreen", "GameOffsetX", "2147483647"); },
     {"warning: [Fullscreen] GameOffsetX, GameOffsetY: the face at 2147483647,480 (200 x 120) "
      "reaches outside a 1920 x 1080 screen",
      kOneWarning},
     0},
    {"a place beyond the largest",
     [](FixtureSkin& s) { s.set("Image69", "Left", "-2000000"); },
     {"warning: record 69 im_item_19 Left: -2000000 is outside -1048576..1048576: -1048576 is "
      "used",
      "warning: record 69 im_item_19, Graphics/f69.png: the element at -1048576,43 8 x 8 reaches "
      "outside the face (200 x 120)",
      "checked DIR: no errors, 2 warnings"},
     0},
    {"an offset that is neither a number nor Center",
     [](FixtureSkin& s) { s.set("Fullscreen", "GameOffsetY", "middle"); },
     {"warning: [Fullscreen] GameOffsetY: 'middle' is neither a number nor Center: the face is "
      "centred",
      kOneWarning},
     0},
    {"a face too wide for a window at 2x",
     [](FixtureSkin& s) { s.set("Common", "GameWidth", "4100"); },
     {"warning: [Common] GameWidth, GameHeight: the Size menu offers up to 1x: a larger window "
      "would pass 8192 x 8192 pixels or the budget of 1024 MiB for the pictures",
      "warning: [Fullscreen] GameOffsetX, GameOffsetY: the face at -1090,480 (4100 x 120) "
      "reaches outside a 1920 x 1080 screen",
      "checked DIR: no errors, 2 warnings"},
     0},
    {"a picture variant of the wrong size",
     [](FixtureSkin& s) { s.writePicture("Graphics/f70@2x.png", solid(16, 15, Qt::darkGreen)); },
     {"warning: record 70 im_item_110, Graphics/f70.png: the @2x variant (16 x 15) is not 2 times "
      "the picture (16 x 16 would be)",
      kOneWarning},
     0},
    {"a picture variant that cannot be read",
     [](FixtureSkin& s) {
         // A correct variant, twice the 8 x 8 element, stands beside the unreadable one: the
         // single expected line shows that only @3x is complained about.
         s.writePicture("Graphics/f71@2x.png", solid(16, 16, Qt::darkGreen));
         s.writeBytes("Graphics/f71@3x.png", "not a picture");
     },
     {"warning: record 71 im_item_21, Graphics/f71.png: the @3x variant cannot be read: it is "
      "passed over",
      kOneWarning},
     0},
    {"a logo variant of the wrong size",
     [](FixtureSkin& s) {
         s.writePicture("art/logo.png", solid(20, 10, Qt::white));
         // The width is right, 4 times 20, and the height is one pixel over 4 times 10, so a
         // single pixel in one direction is enough for the warning.
         s.writePicture("art/logo@4x.png", solid(80, 41, Qt::white));
         s.set("Fullscreen", "BackdropDir", "art");
         s.set("Fullscreen", "LogoFile", "logo.png");
     },
     {"warning: [Fullscreen] LogoFile, art/logo.png: the @4x variant (80 x 41) is not 4 times the "
      "picture (80 x 40 would be): it is passed over",
      kOneWarning},
     0},
    {"a manual page missing",
     [](FixtureSkin& s) { s.removeFile("manual/3.bmp"); },
     {"warning: [Manual] page 3, manual/3.bmp: not found: the page shows the red placeholder",
      kOneWarning},
     0},
    {"a manual page that is no bitmap",
     [](FixtureSkin& s) { s.writeBytes("manual/4.bmp", "BM but nothing more"); },
     {"warning: [Manual] page 4, manual/4.bmp: not a bitmap that decodes: the page shows the "
      "red placeholder",
      kOneWarning},
     0},
    {"a manual page of another size",
     [](FixtureSkin& s) { s.writePicture("manual/5.bmp", solid(41, 30, Qt::white)); },
     {"warning: [Manual] page 5, manual/5.bmp: the page (41 x 30) is not the size of the manual "
      "window (40 x 30)",
      kOneWarning},
     0},
};

// What a skin names reaches the terminal only as text: one finding, one line.
TEST(SkinCheckerLines, ControlCharactersArePrintedEscaped) {
    using namespace std::literals;
    // The texts are views with a stated length because one ends in a NUL, which has to count as a
    // character. Line feed, carriage return and tab get their letter escapes; the other control
    // characters get three octal digits, so 0x1b gives \033 and 0x9b gives \233. The fixed three
    // digits keep "\23331m" readable as 0x9b followed by "31m". A backslash in the text stays
    // single, and letters beyond ASCII stay as they are. The literal with 0x9b is split because
    // the hex escape would otherwise swallow the digits after it.
    const struct {
        std::u16string_view text;
        const char* printed;
    } cases[] = {
        {u"plain name.png"sv, "plain name.png"},
        {u"a\nb"sv, "a\\nb"},
        {u"a\rb\tc"sv, "a\\rb\\tc"},
        {u"\x1b]0;title\x07"sv, "\\033]0;title\\007"},
        {u"\x1b[2J"sv, "\\033[2J"},
        {u"nul\0"sv, "nul\\000"},
        {u"del\x7f"sv, "del\\177"},
        {u"csi\x9b"
         u"31m"sv,
         "csi\\23331m"},
        {u"caf\u00e9 \\ back"sv, "caf\u00e9 \\ back"},
    };
    for (const auto& c : cases) {
        // The size is passed along, since without it the conversion would stop at the NUL and the
        // "nul" row would lose its last character.
        const QString text = QString::fromUtf16(c.text.data(), c.text.size());
        EXPECT_EQ(printable(text).toStdString(), c.printed);
    }
    // Both the file's name and the message carry control characters, so the line comes out right
    // only if each of the two is escaped.
    const SkinFinding finding{SkinFinding::Level::Error, 18, "im_panel_game_a",
                              QStringLiteral("Graphics/\x1b[31mred\r.png"), "not\nfound"};
    EXPECT_EQ(findingLine(finding).toStdString(),
              "error: record 18 im_panel_game_a, Graphics/\\033[31mred\\r.png: not\\nfound");
    // The summary has to escape the skin's path too, as a folder's name may hold a line break. An
    // empty SkinCheck counts as no errors and no warnings.
    EXPECT_EQ(summaryLine(QStringLiteral("/skins/two\nlines"), SkinCheck{}).toStdString(),
              "checked /skins/two\\nlines: no errors, no warnings");
}

// The skin's pictures past the budget: every one past it is named in one line, by its record,
// however many loads met it; the check goes on.
TEST(SkinCheckerBudget, NamesThePicturesPastTheBudgetInOneLine) {
    // The logo takes 300 x 300 x 4 = 360000 bytes, more than the whole budget set below, so it
    // cannot fit in whatever order the pictures are loaded.
    FixtureSkin skin;
    // A logo larger than the budget, met first in full screen.
    skin.writePicture("art/logo.png", solid(300, 300, Qt::white));
    skin.set("Fullscreen", "BackdropDir", "art");
    skin.set("Fullscreen", "LogoFile", "logo.png");
    skin.write();
    // The face (200 x 120, four bytes a pixel) and the first two pressed bitmaps (10 x 10, their
    // see-through copies counted) fit.
    const qint64 budget = 200 * 120 * 4 + 2 * 10 * 10 * 8;
    // The budget comes to 96000 + 1600 = 97600 bytes, less than one MiB, which is why the lines
    // speak of 0 MiB. Once the face and the pressed pictures of records 3 and 5 are in, nothing is
    // left, so the list starts at record 7.
    const SkinCheck check = checkSkin(skin.path(), budget);
    // Neighbouring records are joined into ranges, as in 18-29. The logo stands apart from them
    // because it shows nothing, where a record shows the red placeholder.
    EXPECT_EQ(
        printed(skin, check),
        strings({"warning: [Common] GameWidth, GameHeight: the Size menu offers up to 1x: a "
                 "larger window would pass 8192 x 8192 pixels or the budget of 0 MiB for the "
                 "pictures",
                 "error: the skin's pictures: past the budget of 0 MiB for their decoded size: "
                 "records 7,10,12,14,16,18-29,34-84 show the red placeholder, [Fullscreen] "
                 "LogoFile shows nothing",
                 "checked DIR: 1 error, 1 warning"}));
    // However many pictures the line names, it counts as one error, and an error that comes from
    // the budget sets the exit status like any other.
    EXPECT_EQ(check.exitStatus(), 1);
}

// Holds no state of its own: each row runs as a separate test with its own skin, so one row's
// change cannot reach another, and a failing row does not keep the rest from running.
class SkinChecker : public ::testing::TestWithParam<Case> {};

TEST_P(SkinChecker, PrintsTheFaultAndExits) {
    const Case& c = GetParam();
    FixtureSkin skin;
    // An ASSERT inside a change leaves only that function. The failure is recorded, but this test
    // goes on to write and check the skin, so lines that differ further on may merely follow from
    // it.
    c.change(skin);
    // Has to come after the change and before the check, so that the checker reads a Config.ini
    // holding the row's values.
    skin.write();
    const SkinCheck check = checkSkin(skin.path());
    EXPECT_EQ(printed(skin, check), strings(c.lines));
    EXPECT_EQ(check.exitStatus(), c.exitStatus);
}

// GoogleTest allows only letters, digits and underscores in these names and requires them to be
// unique, so the generator rewrites the row's name: "Config.ini saved as UTF-16" becomes
// Config_ini_saved_as_UTF_16. Two rows that differ only in punctuation would end up with the same
// name, which GoogleTest refuses.
INSTANTIATE_TEST_SUITE_P(OneFaultEach, SkinChecker, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 // isalnum is undefined for negative values other than EOF, which
                                 // a plain char can hold, hence the cast.
                                 if (std::isalnum(static_cast<unsigned char>(*p))) {
                                     name += *p;
                                 } else if (!name.empty() && name.back() != '_') {
                                     // Reached only when the name has begun and does not already
                                     // end in an underscore, so a run of other characters gives a
                                     // single underscore and leading ones give none.
                                     name += '_';
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace mr
