// The default skin as the build leaves it in the program folder: a Config.ini the skin loader can
// take whole, and pictures that decode and fit the places the file gives them.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QTextStream>

namespace {

constexpr int kFaceWidth = 558;
constexpr int kFaceHeight = 370;
// Records are numbered from 1, as Image1 to Image84, so the loops below run from 1 up to and
// including this.
constexpr int kRecords = 84;

// Config.ini as section -> key -> value, names lower-cased as the loader matches them.
using Sections = QHash<QString, QHash<QString, QString>>;

// Under [Image3] the line "Left = 12" ends up as sections["image3"]["left"] == "12". A key given
// twice keeps its last value. A file that cannot be opened records a failure and gives an empty
// result, on which SetUp then stops the test.
Sections readConfig(const QString& path) {
    Sections sections;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return sections;
    }
    QTextStream in(&file);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';')) {
            continue;
        }
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).toLower();
            // The bare lookup inserts the section, so that a header without any keys still counts
            // as present.
            sections[section];
        } else if (const qsizetype eq = line.indexOf('='); eq > 0) {
            // The split is at the first '=', so a value may hold more of them. Values keep their
            // case; only section and key names are lowered.
            sections[section][line.left(eq).trimmed().toLower()] = line.mid(eq + 1).trimmed();
        }
    }
    return sections;
}

// Config.ini may write its folders with backslashes, relative to the program folder: "A\B" becomes
// A/B below MR_DIST_DIR.
QString folder(const QString& value) {
    QString path = value;
    path.replace('\\', '/');
    return QDir(QStringLiteral(MR_DIST_DIR)).filePath(path);
}

struct Record {
    QString filename;
    QRect rect;
};

// Reads Config.ini anew for each test. The fatal check in SetUp keeps a test body from running on
// an empty configuration.
class DefaultSkin : public ::testing::Test {
  protected:
    void SetUp() override {
        m_config = readConfig(QDir(QStringLiteral(MR_DIST_DIR)).filePath("Config.ini"));
        ASSERT_FALSE(m_config.isEmpty());
    }

    // A missing section or key is not reported here: its numbers read as 0, which leaves an empty
    // rectangle for EveryRecordLiesInsideTheFace to catch.
    Record record(int n) const {
        const auto& keys = m_config.value(QStringLiteral("image%1").arg(n));
        return {keys.value("filename"),
                QRect(keys.value("left").toInt(), keys.value("top").toInt(),
                      keys.value("width").toInt(), keys.value("height").toInt())};
    }

    // The result is a null image when the file is missing or does not decode, so callers check for
    // that or for the size before they read pixels.
    QImage picture(int n) const {
        const QString dir = folder(m_config["common"]["skindir"]);
        return QImage(QDir(dir).filePath(record(n).filename));
    }

    // The comparison is case-sensitive, and values are not lower-cased when read: "nil" means no
    // picture, "NIL" would count as a file name.
    static bool namesFile(const QString& f) { return !f.isEmpty() && f != QLatin1String("nil"); }

    Sections m_config;
};

TEST_F(DefaultSkin, DescribesEachOfThe84RecordsWithAllFiveKeys) {
    for (int n = 1; n <= kRecords; ++n) {
        const QString section = QStringLiteral("image%1").arg(n);
        ASSERT_TRUE(m_config.contains(section)) << section.toStdString();
        for (const char* key : {"filename", "left", "top", "width", "height"}) {
            // Stays true for the filename, which just has to be present. For the four numbers
            // toInt clears it, also on an empty value.
            bool ok = true;
            const QString value = m_config[section].value(key);
            if (QLatin1String(key) != QLatin1String("filename")) {
                value.toInt(&ok);
            }
            EXPECT_TRUE(m_config[section].contains(key) && ok)
                << section.toStdString() << " " << key;
        }
    }
    // The numbering neither starts at 0 nor runs on past the last record.
    EXPECT_FALSE(m_config.contains("image0"));
    EXPECT_FALSE(m_config.contains("image85"));
    EXPECT_EQ(m_config["common"]["gamewidth"], "558");
    EXPECT_EQ(m_config["common"]["gameheight"], "370");
}

TEST_F(DefaultSkin, EveryRecordLiesInsideTheFace) {
    for (int n = 1; n <= kRecords; ++n) {
        const QRect r = record(n).rect;
        // An empty rectangle is refused first. The edges count as inside: with a width of 558 the
        // last column is 557, so left 500 with width 58 fits and width 59 does not.
        EXPECT_TRUE(!r.isEmpty() && QRect(0, 0, kFaceWidth, kFaceHeight).contains(r))
            << "Image" << n << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
            << r.height();
    }
}

TEST_F(DefaultSkin, EveryNamedPictureDecodesAtItsRecordsSize) {
    // Counted so that a picture replaced by "nil" is noticed, since the loop skips it: 84 records
    // less 12 leaves 72.
    int named = 0;
    for (int n = 1; n <= kRecords; ++n) {
        const Record r = record(n);
        if (!namesFile(r.filename)) {
            continue;
        }
        ++named;
        const QImage image = picture(n);
        ASSERT_FALSE(image.isNull()) << "Image" << n << ": " << r.filename.toStdString();
        EXPECT_EQ(image.size(), r.rect.size()) << "Image" << n;
    }
    // Everything but the eight clickable areas and the four digit slots has a picture.
    EXPECT_EQ(named, kRecords - 12);
}

TEST_F(DefaultSkin, ButtonsHaveOpaquePressedPicturesUnderBareClickableAreas) {
    // (pressed picture, clickable area): Game A, Game B, Time, NW, NE, SW, SE.
    const std::pair<int, int> buttons[] = {{3, 4},   {5, 6},   {7, 8},  {10, 11},
                                           {12, 13}, {14, 15}, {16, 17}};
    for (const auto& [down, top] : buttons) {
        EXPECT_EQ(record(top).filename, "nil") << "Image" << top;
        // The pressed picture may share edges with its clickable area but must not reach beyond
        // it.
        EXPECT_TRUE(record(top).rect.contains(record(down).rect)) << "Image" << down;
        // In ARGB32 the alpha can be read the same way for any source format; a picture without an
        // alpha channel reads as 255 throughout.
        const QImage pressed = picture(down).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(pressed.isNull()) << "Image" << down;
        for (int y = 0; y < pressed.height(); ++y) {
            for (int x = 0; x < pressed.width(); ++x) {
                // Fatal, so that one bad picture gives a single message and not one for each of
                // its pixels.
                ASSERT_EQ(qAlpha(pressed.pixel(x, y)), 255)
                    << "Image" << down << " " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(record(9).filename, "nil");  // the Set button
}

TEST_F(DefaultSkin, FaceIsClearAroundTheBodyWithNoHalfClearEdge) {
    const QImage face = picture(1).convertToFormat(QImage::Format_ARGB32);
    // A face that failed to load has size 0x0 and stops the test here, before any pixel is read.
    ASSERT_EQ(face.size(), QSize(kFaceWidth, kFaceHeight));
    EXPECT_EQ(qAlpha(face.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(face.pixel(kFaceWidth - 1, kFaceHeight - 1)), 0);
    // The middle, at (279, 185), belongs to the body, while the two corners above lie outside it.
    EXPECT_EQ(qAlpha(face.pixel(kFaceWidth / 2, kFaceHeight / 2)), 255);
    // In a window the clear part becomes the colour key; a half-clear pixel would blend with it.
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            const int a = qAlpha(face.pixel(x, y));
            ASSERT_TRUE(a == 0 || a == 255) << x << "," << y << " alpha " << a;
        }
    }
}

// Image30 to Image33 are the four slots, and Image43 to Image52 the ten pictures shown in them.
// With all sizes equal, any of the ten fits any slot.
TEST_F(DefaultSkin, NumberPicturesShareTheDigitSlotsSize) {
    const QSize slot = record(30).rect.size();
    for (int n = 31; n <= 33; ++n) {
        EXPECT_EQ(record(n).rect.size(), slot) << "Image" << n;
    }
    for (int n = 43; n <= 52; ++n) {
        EXPECT_EQ(picture(n).size(), slot) << "Image" << n;
    }
}

TEST_F(DefaultSkin, FullScreenBackdropAndLogoDecode) {
    const auto& fs = m_config["fullscreen"];
    const QDir dir(folder(fs["backdropdir"]));
    for (const char* key : {"backdropfile", "logofile"}) {
        ASSERT_TRUE(namesFile(fs[key])) << key;
        EXPECT_FALSE(QImage(dir.filePath(fs[key])).isNull()) << key;
    }
}

// NAME@2x.png ... beside NAME.png.
QString variantFile(const QString& file, int scale) {
    const qsizetype dot = file.lastIndexOf('.');
    return file.left(dot) + QStringLiteral("@%1x").arg(scale) + file.mid(dot);
}

// Every picture of the skin, the backdrop and the logo included, at 2x, 3x and 4x: exactly that
// multiple of its size, and the same drawing (its pixels, taken in blocks, close to the 1x).
TEST_F(DefaultSkin, EveryPictureHasItsVariantsAtExactMultiples) {
    QStringList files;
    const QDir skinDir(folder(m_config["common"]["skindir"]));
    for (int n = 1; n <= kRecords; ++n) {
        if (namesFile(record(n).filename)) {
            files << skinDir.filePath(record(n).filename);
        }
    }
    const auto& fs = m_config["fullscreen"];
    const QDir backdropDir(folder(fs["backdropdir"]));
    files << backdropDir.filePath(fs["backdropfile"]) << backdropDir.filePath(fs["logofile"]);
    // Records may share a picture; loading and shrinking it again would prove nothing new.
    files.removeDuplicates();
    for (const QString& file : files) {
        const QImage one = QImage(file).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(one.isNull()) << file.toStdString();
        for (int scale = 2; scale <= 4; ++scale) {
            SCOPED_TRACE(variantFile(file, scale).toStdString());
            const QImage variant =
                QImage(variantFile(file, scale)).convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(variant.isNull());
            ASSERT_EQ(variant.size(), one.size() * scale);
            // Shrunk back to 1x the variant is the same picture: on average within a few levels.
            const QImage back =
                variant.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Sums the differences of red, green, blue and alpha over all pixels. Divided by four
            // values per pixel, it gives the mean per channel: a 10x10 picture has 400 values, so
            // its total must stay below 4800. As a mean it can let a small local difference pass.
            double total = 0;
            for (int y = 0; y < one.height(); ++y) {
                for (int x = 0; x < one.width(); ++x) {
                    const QRgb a = one.pixel(x, y), b = back.pixel(x, y);
                    total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                             std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
                }
            }
            EXPECT_LT(total / (one.width() * one.height() * 4.0), 12.0);
        }
    }
}

TEST_F(DefaultSkin, TheFaceVariantsKeepAHardSilhouette) {
    const QString file = QDir(folder(m_config["common"]["skindir"])).filePath(record(1).filename);
    for (int scale = 2; scale <= 4; ++scale) {
        const QImage face = QImage(variantFile(file, scale)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(face.size(), QSize(kFaceWidth, kFaceHeight) * scale);
        // Counted and not asserted pixel by pixel, so that each scale reports one figure and the
        // larger scales are still checked after a failure. At 2x the face is 1116x740.
        int half = 0;
        for (int y = 0; y < face.height(); ++y) {
            for (int x = 0; x < face.width(); ++x) {
                const int a = qAlpha(face.pixel(x, y));
                half += a != 0 && a != 255;
            }
        }
        EXPECT_EQ(half, 0) << "half-clear pixels at " << scale << "x";
    }
}

}  // namespace
