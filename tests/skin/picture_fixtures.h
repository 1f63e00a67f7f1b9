#pragma once
// Helpers for the display tests: a temporary skin folder the tests write Config.ini and pictures
// into, small pictures in chosen colours, and forged picture files.

#include "core/lcd/lcd_model.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <ostream>
#include <string>

// Qt's geometry in failure messages as numbers (found by argument-dependent lookup).
inline void PrintTo(const QPoint& p, std::ostream* out) {
    *out << "(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QSize& s, std::ostream* out) { *out << s.width() << " x " << s.height(); }
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << r.x() << ", " << r.y() << " " << r.width() << " x " << r.height();
}
inline void PrintTo(const QRegion& region, std::ostream* out) {
    for (const QRect& r : region) {
        *out << "[";
        PrintTo(r, out);
        *out << "]";
    }
}

namespace mr::test {

class TempSkin {
  public:
    TempSkin();
    QString path(const QString& relative = {}) const;
    QString configPath() const { return path(QStringLiteral("Config.ini")); }

    void writeConfig(const QString& text) const;
    void writeBytes(const QString& relative, const QByteArray& bytes) const;
    // Writes the picture in the format the name's extension says.
    void writeImage(const QString& relative, const QImage& image, const char* format) const;

  private:
    QTemporaryDir m_dir;
};

QImage solidImage(int width, int height, QColor color,
                  QImage::Format format = QImage::Format_RGB32);

// A PNG whose header claims the given size, followed by no image data.
QByteArray pngClaiming(quint32 width, quint32 height);
// A baseline JPEG whose frame header claims the given size, with no scan data.
QByteArray jpegClaiming(quint16 width, quint16 height);
// A 24-bit BMP whose header claims the given size, with no pixel data.
QByteArray bmpClaiming(qint32 width, qint32 height);
// A progressive JPEG of a grey picture of the given size with exactly `scans` scans (at least
// six): one of its own scans repeated, which decoders take with a warning at most.
QByteArray progressiveJpeg(QSize size, int scans);
// How many scans (start-of-scan markers) a JPEG holds.
int jpegScanCount(const QByteArray& jpeg);

// The process's peak of virtual memory in kB, to see that nothing tried to allocate gigabytes.
long peakVirtualKb();

// The colour of one pixel, for readable failures.
std::string describe(QRgb pixel);

}  // namespace mr::test
