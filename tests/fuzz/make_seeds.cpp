// Writes the seed inputs of the skin and manual targets: Config.ini texts of our own joined with
// pictures drawn here, in every format the loaders read, plus a few damaged or hostile ones (a
// JPEG of too many scans, UTF-16 files, an escape sequence for a file name), and the reader's
// binary seeds. The text-only seeds of the other targets are kept as files beside this one.
// Usage: fuzz_make_seeds OUT_DIR

#include "fuzz_input.h"
#include "picture_fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringEncoder>
#include <cstdio>

namespace {

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage drawing(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 255));
    QPainter painter(&image);
    painter.setBrush(QColor(90, 110, 80, 200));
    painter.drawEllipse(1, 1, width - 2, height - 2);
    return image;
}

// The flags byte: bit 0 full screen, bits 1..3 the extension (see pictureExtension), bit 4 a
// screen of no size, bits 5 and 6 both set: the checker target draws a contact sheet.
std::uint8_t flags(bool fullscreen, int extension, bool noScreen = false, bool sheet = false) {
    return static_cast<std::uint8_t>((fullscreen ? 1 : 0) | (extension << 1) |
                                     (noScreen ? 0x10 : 0) | (sheet ? 0x60 : 0));
}

const char kSkinConfig[] =
    "[Common]\nGameWidth=64\nGameHeight=48\n"
    "[Fullscreen]\nBackdropFile=p.%1\nBackdropStretch=1\nBgColor=$00102030\n"
    "LogoFile=p.%1\nLogoPosition=1\nGameOffsetX=Center\nGameOffsetY=-8\n"
    "[VideoMode]\nTranspColor=$00FF00FF\n"
    "[Image1]\nFilename=p.%1\nWidth=64\nHeight=48\n"
    "[Image18]\nFilename=missing.png\nLeft=$10\nTop=0x8\nWidth=8\nHeight=8\n"
    "[Image30]\nFilename=d.png\nLeft=-5\nTop=2147483647\nWidth=-1\nHeight=99999\n"
    "[Image43]\nFilename=NIL\nWidth=4\nHeight=4\n";

const char kManualConfig[] =
    "[Manual]\nManualDir=Graphics\\Manual\\\nManualWidth=120\nManualHeight=$50\n";

class SeedWriter {
  public:
    explicit SeedWriter(const QString& dir) : m_dir(dir) { QDir().mkpath(dir); }
    void add(const QByteArray& bytes) {
        QFile file(m_dir + QStringLiteral("/seed-%1").arg(m_count++, 2, 10, QLatin1Char('0')));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
        }
    }

  private:
    QString m_dir;
    int m_count = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QImage picture = drawing(24, 16);

    // Extensions 0 png, 1 bmp, 2 jpg, 3 ico as pictureExtension numbers them.
    const struct {
        int extension;
        const char* format;
    } kinds[] = {{0, "png"}, {1, "bmp"}, {2, "jpg"}, {3, "ico"}};

    SeedWriter skin(out + QStringLiteral("/skin"));
    for (const auto& kind : kinds) {
        const QByteArray config =
            QString::fromLatin1(kSkinConfig)
                .arg(QString::fromLatin1(mr::fuzz::pictureExtension(flags(false, kind.extension))))
                .toLatin1();
        const QByteArray bytes = encoded(picture, kind.format);
        skin.add(mr::fuzz::joinInput({config, flags(false, kind.extension), bytes}));
        skin.add(mr::fuzz::joinInput({config, flags(true, kind.extension), bytes}));
        // Cut short: the decoder meets the end of the file.
        skin.add(mr::fuzz::joinInput({config, flags(true, kind.extension), bytes.first(20)}));
        skin.add(mr::fuzz::joinInput({config, flags(false, kind.extension, false, true), bytes}));
    }
    skin.add(mr::fuzz::joinInput({QByteArray(kSkinConfig).replace("%1", "png"),
                                  flags(true, 0, true), encoded(drawing(300, 200), "png")}));
    skin.add(QByteArray("[Common]\nGameWidth=0\n[VideoMode]\nTranspColor=magenta\n"));
    // A progressive JPEG past the scans the loader decodes, in both presentations.
    const QByteArray manyScans = mr::test::progressiveJpeg(QSize(24, 16), 150);
    for (const bool fullscreen : {false, true}) {
        skin.add(mr::fuzz::joinInput(
            {QByteArray(kSkinConfig).replace("%1", "jpg"), flags(fullscreen, 2), manyScans}));
    }
    // Config.ini as a Windows editor saves it, in UTF-16 of either byte order.
    const QString pngConfig = QString::fromLatin1(kSkinConfig).arg(QStringLiteral("png"));
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        skin.add(mr::fuzz::joinInput(
            {QByteArray(encoder.encode(pngConfig)), flags(false, 0), encoded(picture, "png")}));
    }
    // A file name that is a terminal's escape sequence, which the checker prints escaped.
    skin.add(mr::fuzz::joinInput({QByteArray(kSkinConfig)
                                      .replace("%1", "png")
                                      .replace("missing.png", "\x1b]0;title\x07\x1b[2J.png"),
                                  flags(false, 0, false, true), encoded(picture, "png")}));

    // The reader's own: UTF-16 of either byte order, a control character, and one-key sections
    // by the hundred (the reader keeps what it is asked for).
    SeedWriter ini(out + QStringLiteral("/ini"));
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        ini.add(QByteArray(encoder.encode(pngConfig)));
    }
    ini.add("[Common]\nGameWidth=300\nSkinDir=\x1b[31m\n[Image1]\nLeft=$10\n");
    QByteArray sections = "[Common]\nGameWidth=300\n";
    for (int n = 0; sections.size() < 4000; ++n) {
        sections += "[Extra" + QByteArray::number(n) + "]\nLeft=" + QByteArray::number(n) + "\n";
    }
    ini.add(sections + "[Image84]\nLeft=4\n");

    SeedWriter manual(out + QStringLiteral("/manual"));
    manual.add(mr::fuzz::joinInput({kManualConfig, 0, encoded(drawing(120, 80), "bmp")}));
    manual.add(mr::fuzz::joinInput({kManualConfig, 0, encoded(picture, "bmp").first(40)}));
    manual.add(mr::fuzz::joinInput(
        {"[MANUAL]\nmanualdir=.\nManualWidth=0\nManualHeight=-3\n", 0, encoded(picture, "png")}));
    return 0;
}
