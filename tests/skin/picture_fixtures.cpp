#include "picture_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <fstream>

namespace mr::test {

TempSkin::TempSkin() { EXPECT_TRUE(m_dir.isValid()); }

QString TempSkin::path(const QString& relative) const {
    return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative);
}

void TempSkin::writeConfig(const QString& text) const { writeBytes("Config.ini", text.toUtf8()); }

void TempSkin::writeBytes(const QString& relative, const QByteArray& bytes) const {
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    ASSERT_EQ(out.write(bytes), bytes.size());
}

void TempSkin::writeImage(const QString& relative, const QImage& image, const char* format) const {
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).path());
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
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k) {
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
    chunk.append("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    putBig32(png, 13);
    png.append(chunk);
    putBig32(png, crc32(chunk));
    return png;
}

QByteArray jpegClaiming(quint16 width, quint16 height) {
    QByteArray jpeg("\xFF\xD8", 2);
    // Start of frame, baseline: precision 8, height, width, three components.
    jpeg.append("\xFF\xC0\x00\x11\x08", 5);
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
    putLittle(bmp, 54, 4);  // pixel data offset
    putLittle(bmp, 40, 4);  // info header size
    putLittle(bmp, static_cast<quint32>(width), 4);
    putLittle(bmp, static_cast<quint32>(height), 4);
    putLittle(bmp, 1, 2);   // planes
    putLittle(bmp, 24, 2);  // bits per pixel
    putLittle(bmp, 0, 4);   // no compression
    for (int i = 0; i < 5; ++i) {
        putLittle(bmp, 0, 4);
    }
    return bmp;
}

long peakVirtualKb() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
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
