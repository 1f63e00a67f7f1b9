// Pictures: the decoder chosen by extension, the messages of failed loads, the placeholder, the
// transparency of each kind, and the built-in menu picture.
#include "picture_fixtures.h"
#include "skin/game_menu_picture.h"
#include "skin/jpeg_scans.h"
#include "skin/picture_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QFile>

namespace mr {
namespace {

using test::TempSkin;

// Writes one real picture per extension and checks that the kind follows from the name. The size
// is 12 x 7, not square, so that swapped sides would show.
TEST(PictureLoad, ChoosesTheDecoderByExtensionRegardlessOfCase) {
    TempSkin skin;
    struct Case {
        const char* name;
        const char* format;
        PictureKind kind;
    };
    const Case cases[] = {
        {"a.bmp", "bmp", PictureKind::Bitmap}, {"b.BMP", "bmp", PictureKind::Bitmap},
        {"c.jpg", "jpeg", PictureKind::Jpeg},  {"d.JPeG", "jpeg", PictureKind::Jpeg},
        {"e.Png", "png", PictureKind::Png},    {"f.ico", "ico", PictureKind::Icon},
    };
    for (const auto& c : cases) {
        skin.writeImage(c.name, test::solidImage(12, 7, Qt::green), c.format);
        const PictureLoad load = loadPicture(skin.path(c.name));
        // Stops the test here on failure, because the lines below use the picture.
        ASSERT_TRUE(load.picture) << c.name << ": " << load.error.toStdString();
        const QtPicture* picture = qtPicture(load.picture);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->kind(), c.kind) << c.name;
        EXPECT_EQ(picture->width(), 12) << c.name;
        EXPECT_EQ(picture->height(), 7) << c.name;
    }
}

TEST(PictureLoad, TheExtensionDecidesEvenWhenTheContentsDisagree) {
    TempSkin skin;
    // A loader that looked at the contents would decode this file without trouble, so the failure
    // shows that only the BMP decoder was tried.
    skin.writeImage("really_png.bmp", test::solidImage(4, 4, Qt::blue), "png");
    const PictureLoad load = loadPicture(skin.path("really_png.bmp"));
    EXPECT_FALSE(load.picture);
    EXPECT_TRUE(load.error.endsWith(skin.path("really_png.bmp"))) << load.error.toStdString();
}

TEST(PictureLoad, UnknownAndMetafileExtensionsFail) {
    TempSkin skin;
    for (const char* name : {"x.gif", "x.Wmf", "x.emf", "noextension", "dot."}) {
        skin.writeBytes(name, "whatever");
    }
    // The message quotes the extension with its dot. A name without a dot and a name ending in one
    // both leave an empty extension, hence "(.)" for each.
    EXPECT_EQ(loadPicture(skin.path("x.gif")).error, "Unknown picture file extension (.gif)");
    EXPECT_EQ(loadPicture(skin.path("noextension")).error, "Unknown picture file extension (.)");
    EXPECT_EQ(loadPicture(skin.path("dot.")).error, "Unknown picture file extension (.)");
    for (const char* name : {"x.Wmf", "x.emf"}) {
        const PictureLoad load = loadPicture(skin.path(name));
        EXPECT_FALSE(load.picture);
        EXPECT_TRUE(load.error.startsWith("Windows metafile pictures")) << load.error.toStdString();
    }
}

TEST(PictureLoad, UndecodableFilesFailWithTheReadersMessage) {
    TempSkin skin;
    skin.writeImage("whole.png", test::solidImage(64, 64, Qt::red), "png");
    QFile whole(skin.path("whole.png"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // The signature and the header chunk take 8 + 25 = 33 bytes, so the 60 kept bytes still state
    // the picture's size and break off after it.
    skin.writeBytes("truncated.png", whole.readAll().first(60));
    skin.writeBytes("empty.bmp", {});
    skin.writeBytes("text.jpg", "not a picture at all");
    for (const char* name : {"truncated.png", "empty.bmp", "text.jpg"}) {
        const PictureLoad load = loadPicture(skin.path(name));
        EXPECT_FALSE(load.picture) << name;
        // The reader's own words, then the file.
        EXPECT_GT(load.error.size(), skin.path(name).size() + 2) << load.error.toStdString();
        EXPECT_TRUE(load.error.endsWith(skin.path(name))) << load.error.toStdString();
    }
}

TEST(PictureLoad, AHeaderClaimingEnormousDimensionsAllocatesNothingLarge) {
    TempSkin skin;
    skin.writeBytes("huge.png", test::pngClaiming(100000, 100000));
    skin.writeBytes("huge.jpg", test::jpegClaiming(65500, 65500));
    // The negative height declares a top-down BMP, so the size check has to work on the magnitude:
    // a plain product of the sides would be negative and look small.
    skin.writeBytes("huge.bmp", test::bmpClaiming(60000, -60000));
    // 0x7FFFFFFF is the largest signed 32-bit number. A single row at 4 bytes a pixel is over 8
    // GB, so this also catches size arithmetic that overflows an int.
    skin.writeBytes("wide.png", test::pngClaiming(0x7FFFFFFF, 1));
    // Taken after the files are written and just before the loads, so that growth from building
    // the fixtures does not count.
    const long before = test::peakVirtualKb();
    for (const char* name : {"huge.png", "huge.jpg", "huge.bmp", "wide.png"}) {
        const PictureLoad load = loadPicture(skin.path(name));
        EXPECT_FALSE(load.picture) << name;
        EXPECT_FALSE(load.error.isEmpty()) << name;
    }
    // 100000 x 100000 pixels would be 40 GB; not even an untouched reservation of one GB.
    EXPECT_LT(test::peakVirtualKb() - before, 1024L * 1024L);
}

TEST(PictureLoad, AJpegOfTooManyScansIsRefusedBeforeDecoding) {
    TempSkin skin;
    skin.writeImage("baseline.jpg", test::solidImage(40, 30, Qt::gray), "jpeg");
    struct Case {
        const char* name;
        int scans;  // 0: the baseline picture
        bool loads;
    };
    // The limit is inclusive: exactly kMaxJpegScans scans still load, and one more is refused. The
    // 15000 case shows that the refusal holds far beyond the limit too.
    const Case cases[] = {
        {"baseline.jpg", 0, true},
        {"ten.jpg", 10, true},
        {"at_the_limit.jpg", kMaxJpegScans, true},
        {"one_past.jpg", kMaxJpegScans + 1, false},
        {"thousands.jpg", 15000, false},
    };
    for (const Case& c : cases) {
        if (c.scans > 0) {
            const QByteArray jpeg = test::progressiveJpeg(QSize(40, 30), c.scans);
            // Confirms the fixture's own count first; a file that was one scan off would make the
            // two cases around the limit meaningless.
            ASSERT_EQ(test::jpegScanCount(jpeg), c.scans);
            skin.writeBytes(c.name, jpeg);
        }
        const PictureLoad load = loadPicture(skin.path(c.name));
        EXPECT_EQ(load.picture != nullptr, c.loads) << c.name << ": " << load.error.toStdString();
        if (!c.loads) {
            // Refused sets this apart from Undecodable: the file is well formed enough to decode,
            // but is turned down before the decoder sees it.
            EXPECT_EQ(load.failure, PictureFailure::Refused) << c.name;
            // The expected text spells the limit out as 100, so it has to be kept in step with
            // kMaxJpegScans.
            EXPECT_EQ(load.reason.toStdString(),
                      "a JPEG of more than 100 scans, which would take minutes to decode");
        }
    }
}

TEST(JpegScans, CountsStartOfScanMarkersAndStopsAtNonsense) {
    const QByteArray progressive = test::progressiveJpeg(QSize(16, 16), 12);
    struct Case {
        const char* name;
        QByteArray bytes;
        // -1 means some scans but not all: the count must lie between 1 and 11.
        int scans;
    };
    // Where the cut falls depends on the encoded sizes of the scans, so that case only has bounds.
    // The garbage case ends in FF DA, a start-of-scan marker, which must not be counted because
    // the walk already stops at the 00 where a marker should begin.
    const Case cases[] = {
        {"progressive", progressive, 12},
        {"cut in its seventh scan", progressive.first(progressive.size() * 6 / 10), -1},
        {"not a JPEG", "GIF89a", 0},
        {"a marker's length past the end", QByteArray("\xFF\xD8\xFF\xE0\xFF\xFF", 6), 0},
        {"garbage where a marker belongs", QByteArray("\xFF\xD8\x00\x01\xFF\xDA", 6), 0},
        {"empty", {}, 0},
    };
    for (const Case& c : cases) {
        QBuffer buffer;
        // The data has to be set while the buffer is closed; QBuffer ignores setData once it is
        // open.
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        // 1000 is far above the 12 scans used here, so the limit plays no part in these cases.
        const int counted = countJpegScans(buffer, 1000);
        if (c.scans < 0) {
            EXPECT_GT(counted, 0) << c.name;
            EXPECT_LT(counted, 12) << c.name;
        } else {
            EXPECT_EQ(counted, c.scans) << c.name;
        }
    }
    QBuffer many;
    many.setData(test::progressiveJpeg(QSize(16, 16), 50000));
    many.open(QIODevice::ReadOnly);
    // The count stops at limit + 1, which is enough to tell "exactly 100" from "more than 100"
    // without walking the other scans.
    EXPECT_EQ(countJpegScans(many, 100), 101);
    // 101 of 50000 scans is about 0.2 percent of the file; allowing a quarter leaves ample room
    // for reading ahead in blocks.
    EXPECT_LT(many.pos(), many.size() / 4) << "stops reading once past the limit";
}

// A FIFO is never opened (opening one waits for a writer); a device is never read.
TEST(PictureLoad, WhatIsNoRegularFileIsRefusedAndAFileThatFailsToReadSaysWhy) {
    TempSkin skin;
    ASSERT_EQ(::mkfifo(QFile::encodeName(skin.path("fifo.png")).constData(), 0600), 0);
    // /dev/zero never reports an end, so a loader that read the whole file first would not return.
    // The name is a link, so the kind has to be that of its target.
    ASSERT_TRUE(QFile::link("/dev/zero", skin.path("zero.bmp")));
    for (const char* name : {"fifo.png", "zero.bmp"}) {
        EXPECT_EQ(fileKind(skin.path(name)), FileKind::Other) << name;
        const PictureLoad load = loadPicture(skin.path(name));
        EXPECT_FALSE(load.picture) << name;
        EXPECT_EQ(load.failure, PictureFailure::Refused) << name;
        EXPECT_EQ(load.reason.toStdString(), "not a regular file") << name;
    }
    EXPECT_EQ(fileKind(skin.path("missing.png")), FileKind::Missing);
    // Reading the process's own memory from its start fails: a file that opens but cannot be
    // read, whoever runs the test.
    ASSERT_TRUE(QFile::link("/proc/self/mem", skin.path("unreadable.png")));
    // /proc/self/mem passes as a regular file, so it gets beyond the check that stops the FIFO and
    // the device and fails only at the read. That is why the failure is Undecodable and the error
    // carries the system's message.
    const PictureLoad unreadable = loadPicture(skin.path("unreadable.png"));
    EXPECT_EQ(unreadable.failure, PictureFailure::Undecodable);
    EXPECT_EQ(unreadable.error.toStdString(),
              "Input/output error: " + skin.path("unreadable.png").toStdString());
}

TEST(PictureLoad, APicturePastTheBytesAllowedIsNotDecoded) {
    TempSkin skin;
    skin.writeImage("a.png", test::solidImage(100, 50, Qt::green), "png");
    skin.writeImage("a.bmp", test::solidImage(100, 50, Qt::green), "bmp");
    struct Case {
        const char* name;
        qint64 allowed;
        bool loads;
    };
    // At 4 bytes a pixel the PNG needs 100 * 50 * 4 = 20000 bytes and the bitmap twice that,
    // 40000. The allowance is inclusive: 20000 loads the PNG and 19999 does not.
    const Case cases[] = {
        {"a.png", 100 * 50 * 4, true},
        {"a.png", 100 * 50 * 4 - 1, false},
        // A bitmap's see-through copy counts too.
        {"a.bmp", 100 * 50 * 8, true},
        {"a.bmp", 100 * 50 * 8 - 1, false},
    };
    for (const Case& c : cases) {
        const PictureLoad load = loadPicture(skin.path(c.name), c.allowed);
        EXPECT_EQ(load.picture != nullptr, c.loads) << c.name << " " << c.allowed;
        // A success must report None, so callers can rely on failure alone and need not look at
        // the picture.
        EXPECT_EQ(load.failure, c.loads ? PictureFailure::None : PictureFailure::OverBudget);
    }
}

TEST(Placeholder, RedInsideABlackOutline) {
    const QtPicture* picture = qtPicture(placeholderPicture());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->kind(), PictureKind::Bitmap);
    const QImage& image = picture->imageFor(false);
    ASSERT_EQ(image.size(), QSize(10, 10));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The outline is one pixel wide: 100 - 8 * 8 = 36 black pixels around 64 red ones.
            const bool edge = x == 0 || y == 0 || x == 9 || y == 9;
            EXPECT_EQ(image.pixel(x, y), edge ? qRgb(0, 0, 0) : qRgb(255, 0, 0)) << x << "," << y;
        }
    }
}

TEST(QtPictureTransparency, EachKindShowsItsOwnTransparentParts) {
    // Left column blue (the bottom-left colour), the rest green; one half-transparent pixel.
    QImage source(4, 4, QImage::Format_ARGB32);
    source.fill(QColor(0, 255, 0));
    for (int y = 0; y < 4; ++y) {
        source.setPixel(0, y, qRgb(0, 0, 255));
    }
    // The alpha is 0, so this pixel is fully transparent while its colour is the same green as its
    // neighbours. That separates the effect of alpha from that of the colour key.
    source.setPixel(3, 0, qRgba(0, 255, 0, 0));

    const QtPicture bitmap(source, PictureKind::Bitmap);
    EXPECT_EQ(qAlpha(bitmap.imageFor(false).pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(bitmap.imageFor(false).pixel(3, 0)), 255);  // a bitmap has no alpha
    // With true, the colour of the bottom-left pixel (0, 3) becomes transparent wherever it
    // occurs, so (0, 0) in the same blue column goes too, while the green at (2, 2) stays opaque.
    EXPECT_EQ(qAlpha(bitmap.imageFor(true).pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(bitmap.imageFor(true).pixel(0, 3)), 0);
    EXPECT_EQ(qAlpha(bitmap.imageFor(true).pixel(2, 2)), 255);

    const QtPicture png(source, PictureKind::Png);
    // The flag must make no difference for a PNG: its own alpha is kept and the blue column stays
    // opaque either way.
    for (const bool flag : {false, true}) {
        EXPECT_EQ(qAlpha(png.imageFor(flag).pixel(3, 0)), 0);
        EXPECT_EQ(qAlpha(png.imageFor(flag).pixel(0, 3)), 255);  // no colour key for PNG
    }

    const QtPicture jpeg(source, PictureKind::Jpeg);
    // A JPEG has neither alpha nor a colour key, so both the transparent source pixel and the blue
    // corner come out opaque.
    for (const bool flag : {false, true}) {
        EXPECT_EQ(qAlpha(jpeg.imageFor(flag).pixel(3, 0)), 255);
        EXPECT_EQ(qAlpha(jpeg.imageFor(flag).pixel(0, 3)), 255);
    }
}

TEST(GameMenuPicture, BandSymbolTitleAndTranslucentPanel) {
    const QtPicture* picture = qtPicture(gameMenuPicture());
    ASSERT_NE(picture, nullptr);
    // Converts to one known format, so that the exact comparisons below do not depend on how the
    // picture is stored.
    const QImage image = picture->imageFor(false).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(256, 512));
    ASSERT_TRUE(image.hasAlphaChannel());

    EXPECT_EQ(image.pixel(2, 2), qRgba(0, 0, 0, 255));
    EXPECT_EQ(image.pixel(250, 30), qRgba(0, 0, 0, 255));
    // Three white bars with black between them, all inside the symbol's 36 x 32.
    for (const int y : {9, 16, 23}) {
        // Column 18 is the middle of the 36-wide symbol, and the sampled rows lie 7 apart, one in
        // each bar.
        EXPECT_EQ(image.pixel(18, y), qRgba(255, 255, 255, 255)) << y;
    }
    for (const int y : {5, 12, 19, 27}) {
        EXPECT_EQ(image.pixel(18, y), qRgba(0, 0, 0, 255)) << y;
    }
    int lit = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 36; ++x) {
            lit += qRed(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    // Three bars of 20 x 3 pixels make 180. Any red above 0 counts, so a soft edge or a stray
    // pixel that the sampled rows miss would change the total.
    EXPECT_EQ(lit, 3 * 20 * 3);
    // The title: light pixels right of the symbol, within the band only.
    int title = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 36; x < 256; ++x) {
            title += qRed(image.pixel(x, y)) > 128 ? 1 : 0;
        }
    }
    // Only a lower bound, so the test does not depend on the exact shapes of the letters.
    EXPECT_GT(title, 50);
    // Row 32 is the first below the band, and the last point is the bottom-right corner, so the
    // panel must start right under the band and reach the edge. Its alpha of 204 is 80 percent of
    // 255.
    for (const QPoint p : {QPoint(0, 32), QPoint(128, 300), QPoint(255, 511)}) {
        EXPECT_EQ(image.pixel(p), qRgba(0, 0, 0, 204)) << p.x() << "," << p.y();
    }
}

}  // namespace
}  // namespace mr
