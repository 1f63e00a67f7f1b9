/*
 * Makes the files that the picture tests load: real images through QImageWriter, bare headers that
 * claim a size, and progressive JPEGs with a chosen number of scans. The headers are put together
 * byte by byte, big-endian for PNG and JPEG and little-endian for BMP. For a progressive JPEG, a
 * real one is encoded, jpegScans finds its scans, and one of them is inserted again until the
 * count is right. jpegScanCount uses the same walk, so a test can confirm the result.
 */
#include "picture_fixtures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <algorithm>
#include <fstream>
#include <vector>

namespace mr::test {

TempSkin::TempSkin() { EXPECT_TRUE(m_dir.isValid()); }

QString TempSkin::path(const QString& relative) const {
    return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative);
}

void TempSkin::writeConfig(const QString& text) const { writeBytes("Config.ini", text.toUtf8()); }

void TempSkin::writeBytes(const QString& relative, const QByteArray& bytes) const {
    const QString file = path(relative);
    // QFile does not create missing folders, so this lets a relative name contain subfolders.
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    // A failed assertion only leaves this method; the calling test carries on unless it checks for
    // itself.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    ASSERT_EQ(out.write(bytes), bytes.size());
}

void TempSkin::writeImage(const QString& relative, const QImage& image, const char* format) const {
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).path());
    // The explicit format takes precedence over the file name, which lets a test store PNG data
    // under a .bmp name.
    QImageWriter writer(file, format);
    ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
}

QImage solidImage(int width, int height, QColor color, QImage::Format format) {
    QImage image(width, height, format);
    image.fill(color);
    return image;
}

namespace {

quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // Without the cast, a byte above 0x7F would be sign-extended where char is signed, and
        // would flip the upper 24 bits of the sum.
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k) {
            // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied only for a set bit, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void putBig32(QByteArray& out, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.append(static_cast<char>((v >> shift) & 0xFF));
    }
}

void putLittle(QByteArray& out, quint32 v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

}  // namespace

QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray chunk("IHDR");
    putBig32(chunk, width);
    putBig32(chunk, height);
    // The length is given because the literal holds zero bytes; without it the append would stop
    // after the first two.
    chunk.append("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    // The length counts only the data, 4 + 4 + 5 = 13 bytes. The checksum below also covers the
    // chunk's name, which is why the name is part of chunk.
    putBig32(png, 13);
    png.append(chunk);
    putBig32(png, crc32(chunk));
    return png;
}

QByteArray jpegClaiming(quint16 width, quint16 height) {
    QByteArray jpeg("\xFF\xD8", 2);
    // Start of frame, baseline: precision 8, height, width, three components.
    jpeg.append("\xFF\xC0\x00\x11\x08", 5);
    // Height comes before width here. The segment length 0x11 above is 17 = 2 (itself) + 1 + 2 + 2
    // + 1 + 3 * 3 for the components.
    jpeg.append(static_cast<char>(height >> 8)).append(static_cast<char>(height & 0xFF));
    jpeg.append(static_cast<char>(width >> 8)).append(static_cast<char>(width & 0xFF));
    jpeg.append("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    jpeg.append("\xFF\xD9", 2);
    return jpeg;
}

QByteArray bmpClaiming(qint32 width, qint32 height) {
    QByteArray bmp("BM", 2);
    putLittle(bmp, 54, 4);  // file size (a lie as well)
    putLittle(bmp, 0, 4);
    // 54 is the 14-byte file header plus the 40-byte info header.
    putLittle(bmp, 54, 4);  // pixel data offset
    putLittle(bmp, 40, 4);  // info header size
    putLittle(bmp, static_cast<quint32>(width), 4);
    // A negative height means rows stored top-down; the cast keeps its two's complement bits.
    putLittle(bmp, static_cast<quint32>(height), 4);
    putLittle(bmp, 1, 2);   // planes
    putLittle(bmp, 24, 2);  // bits per pixel
    putLittle(bmp, 0, 4);   // no compression
    // The fields so far fill 20 bytes of the info header; five zero fields of 4 bytes complete its
    // 40.
    for (int i = 0; i < 5; ++i) {
        putLittle(bmp, 0, 4);
    }
    return bmp;
}

namespace {

// The byte ranges of a JPEG's scans: each from its start-of-scan marker to the next marker that
// is not inside its entropy-coded data.
struct JpegScan {
    qsizetype begin = 0;
    qsizetype end = 0;
    bool acFirst = false;  // an AC scan of the first pass (Ss > 0, Ah = 0)
};

std::vector<JpegScan> jpegScans(const QByteArray& jpeg) {
    std::vector<JpegScan> scans;
    const auto byte = [&jpeg](qsizetype i) { return static_cast<quint8>(jpeg[i]); };
    qsizetype i = 2;
    while (i + 4 <= jpeg.size() && byte(i) == 0xFF) {
        const quint8 marker = byte(i + 1);
        if (marker == 0xD9) {
            break;
        }
        // The length includes its own two bytes but not the marker, so the next marker lies at i +
        // 2 + length.
        const qsizetype length = byte(i + 2) << 8 | byte(i + 3);
        if (marker != 0xDA) {
            i += 2 + length;
            continue;
        }
        JpegScan scan;
        scan.begin = i;
        const qsizetype header = i + 4;
        const int components = byte(header);
        // After the component count come two bytes per component, then Ss, Se and a byte with Ah
        // in its upper half. With one component, Ss is at header + 3 and Ah at header + 5.
        const int ss = byte(header + 1 + 2 * components);
        const int ah = byte(header + 3 + 2 * components) >> 4;
        scan.acFirst = ss > 0 && ah == 0;
        qsizetype j = i + 2 + length;
        // Inside a scan, FF 00 is an escaped data byte and FF D0 to FF D7 are restart markers, so
        // neither ends it; the mask 0xF8 covers those eight.
        while (j + 1 < jpeg.size() &&
               !(byte(j) == 0xFF && byte(j + 1) != 0 && (byte(j + 1) & 0xF8) != 0xD0)) {
            ++j;
        }
        scan.end = j;
        scans.push_back(scan);
        i = j;
    }
    return scans;
}

}  // namespace

QByteArray progressiveJpeg(QSize size, int scans) {
    QImage picture(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            line[x] = static_cast<uchar>((x / 16 + y / 16) % 2 ? 200 : 60);
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(picture);
    const std::vector<JpegScan> own = jpegScans(jpeg);
    // A first-pass AC scan sets its coefficients, so decoding it again gives the same values; a
    // refinement scan would add to bits already decoded.
    const auto repeated =
        std::find_if(own.begin(), own.end(), [](const JpegScan& s) { return s.acFirst; });
    // Scans are only ever added, so a count below the encoder's own cannot be reached.
    if (repeated == own.end() || scans < static_cast<int>(own.size())) {
        ADD_FAILURE() << "the encoder wrote no progressive JPEG to repeat a scan of";
        return jpeg;
    }
    const QByteArray scan = jpeg.mid(repeated->begin, repeated->end - repeated->begin);
    QByteArray copies;
    copies.reserve(scan.size() * (scans - static_cast<qsizetype>(own.size())));
    // If the encoder wrote 6 scans and 10 are wanted, n runs from 6 to 9 and gives four copies.
    for (int n = static_cast<int>(own.size()); n < scans; ++n) {
        copies += scan;
    }
    return jpeg.insert(repeated->end, copies);
}

int jpegScanCount(const QByteArray& jpeg) { return static_cast<int>(jpegScans(jpeg).size()); }

long peakVirtualKb() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        // VmPeak is a high-water mark that does not fall when memory is freed, so callers compare
        // a value from before with one from after.
        if (word == "VmPeak:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return -1;
}

std::string describe(QRgb pixel) {
    return "rgba(" + std::to_string(qRed(pixel)) + "," + std::to_string(qGreen(pixel)) + "," +
           std::to_string(qBlue(pixel)) + "," + std::to_string(qAlpha(pixel)) + ")";
}

}  // namespace mr::test
