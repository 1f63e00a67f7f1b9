#pragma once
// A small skin written by the tests into a temporary folder, which the skin checker passes with
// no finding: a 200 x 120 face with see-through corners, a picture for every record that needs
// one, digit pictures the size of the digit slots, eight manual pages of the manual window's
// size. Tests change one thing (a key, a file) and see what the checker says.

#include "core/lcd/lcd_model.h"
#include "picture_fixtures.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringConverter>
#include <optional>
#include <utility>
#include <vector>

namespace mr::test {

class FixtureSkin {
  public:
    static constexpr int kFaceWidth = 200;
    static constexpr int kFaceHeight = 120;

    FixtureSkin();

    QString path(const QString& relative = {}) const;

    // Config.ini as sections of keys, in order; write() puts it on disk.
    void set(const QString& section, const QString& key, const QString& value);
    void removeSection(const QString& section);
    // Writes Config.ini, unless a test has removed it or put something else in its place.
    void write() const;
    // Config.ini becomes a link to target; write() leaves it alone from then on.
    void linkConfigTo(const QString& target);
    // write() saves Config.ini in this encoding with its byte-order mark (UTF-8 without one
    // until this is called).
    void saveConfigAs(QStringConverter::Encoding encoding) { m_encoding = encoding; }

    // A picture in the skin folder ("Graphics"), a backdrop, a manual page; format from the
    // extension (png or bmp).
    void writePicture(const QString& relative, const QImage& image) const;
    void writeBytes(const QString& relative, const QByteArray& bytes) const;
    void removeFile(const QString& relative);

    // Where record n stands on the face, and the colour its picture is filled with.
    static Rect placeOf(int record);
    static QColor colourOf(int record);

  private:
    TempSkin m_files;
    bool m_configReplaced = false;
    std::optional<QStringConverter::Encoding> m_encoding;
    std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> m_sections;
};

// A picture of the given size in one colour.
QImage solid(int width, int height, QColor colour);

}  // namespace mr::test
