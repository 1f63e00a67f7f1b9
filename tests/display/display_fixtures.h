#pragma once
// Helpers for the display tests: a temporary skin folder the tests write Config.ini and pictures
// into, small pictures in chosen colours, and forged picture files.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <string>

#include "display/lcd/lcd_model.h"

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

// The process's peak of virtual memory in kB, to see that nothing tried to allocate gigabytes.
long peakVirtualKb();

// The colour of one pixel, for readable failures.
std::string describe(QRgb pixel);

}  // namespace mr::test
