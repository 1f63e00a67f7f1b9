/*
 * Keeps the configuration in memory as ordered sections of keys and puts the skin's files into a
 * temporary folder. The constructor sets the keys, draws the face, derives each record's place and
 * picture from its number, and ends by writing Config.ini. After that, set() and removeSection()
 * change memory alone, so a test has to call write() before the change shows on disk, while
 * pictures, raw bytes and removals reach the disk at once. Once Config.ini has been removed or
 * linked elsewhere, write() does nothing.
 */
#include "skin_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QStringEncoder>
#include <algorithm>

namespace mr::test {

namespace {

constexpr int kRecords = 84;
constexpr int kManualWidth = 40;
constexpr int kManualHeight = 30;

bool isClickable(int n) {
    return n == 4 || n == 6 || n == 8 || n == 9 || n == 11 || n == 13 || n == 15 || n == 17;
}
bool isSlot(int n) { return n >= 30 && n <= 33; }
bool isDigit(int n) { return n >= 43 && n <= 52; }

}  // namespace

QImage solid(int width, int height, QColor colour) {
    return solidImage(width, height, colour, QImage::Format_ARGB32);
}

Rect FixtureSkin::placeOf(int n) {
    if (n == 1) {
        return {0, 0, kFaceWidth, kFaceHeight};
    }
    if (n == 2) {
        return {};
    }
    if (n <= 17) {
        // Pressed picture and clickable area of a button share a place; the set button is alone.
        const int button = n == 9 ? 7 : (n <= 8 ? (n - 3) / 2 : (n - 10) / 2 + 3);
        // Records 3 to 8 pair up as buttons 0 to 2, records 10 to 17 as buttons 3 to 6, and record
        // 9 is button 7. Record 12 gives (12 - 10) / 2 + 3 = 4 and so a left edge of 4 + 4 * 12 =
        // 52, and record 13 comes out the same.
        return {4 + button * 12, 100, 10, 10};
    }
    if (isSlot(n)) {
        return {120 + (n - 30) * 7, 84, 6, 10};
    }
    if (isDigit(n)) {
        // The ten digits borrow the first slot's rectangle, so their pictures come out 6 x 10 and
        // follow any change to the slot size.
        return placeOf(30);
    }
    // The LCD figures in a grid of 16 columns.
    const int i = n - 18;
    // Record 84 has i = 66, hence column 2 and row 4: left 32, top 54. Slots and digits have
    // returned earlier, so their cells in this grid stay empty.
    return {10 + (i % 16) * 11, 10 + (i / 16) * 11, 8, 8};
}

QColor FixtureSkin::colourOf(int n) {
    // Distinct, never the colour key, never the face's grey.
    return QColor::fromHsv((n * 37) % 360, 200, 120 + (n % 4) * 30);
}

FixtureSkin::FixtureSkin() {
    set("Common", "SkinDir", "Graphics");
    set("Common", "GameWidth", QString::number(kFaceWidth));
    set("Common", "GameHeight", QString::number(kFaceHeight));
    set("VideoMode", "TranspColor", "$00FF00FF");
    set("Fullscreen", "BgColor", "$00201010");
    set("Manual", "ManualDir", "manual");
    set("Manual", "ManualWidth", QString::number(kManualWidth));
    set("Manual", "ManualHeight", QString::number(kManualHeight));

    // The face: grey, with its four corners in the key colour, so the window has an outline.
    QImage face = solid(kFaceWidth, kFaceHeight, QColor(120, 120, 120));
    // Each corner is a 4 x 4 square. Its magenta has to stay equal to TranspColor above, or the
    // corners would count as part of the face.
    for (const QPoint corner : {QPoint(0, 0), QPoint(kFaceWidth - 4, 0), QPoint(0, kFaceHeight - 4),
                                QPoint(kFaceWidth - 4, kFaceHeight - 4)}) {
        for (int dy = 0; dy < 4; ++dy) {
            for (int dx = 0; dx < 4; ++dx) {
                face.setPixelColor(corner + QPoint(dx, dy), QColor(255, 0, 255));
            }
        }
    }
    writePicture("Graphics/face.png", face);

    for (int n = 1; n <= kRecords; ++n) {
        const QString section = QStringLiteral("Image%1").arg(n);
        const Rect r = placeOf(n);
        // Record 2, the clickable areas and the slots keep this name and get no picture, but their
        // sections still carry a place and a size.
        QString file = QStringLiteral("nil");
        if (n == 1) {
            file = "face.png";
        } else if (n != 2 && !isClickable(n) && !isSlot(n)) {
            // Pressed pictures are drawn whole: bitmaps. Figures are see-through around their
            // ink: PNG (a bitmap figure would lose its bottom-left colour, here all of it).
            file = QStringLiteral("f%1.%2").arg(n).arg(n <= 17 ? "bmp" : "png");
            writePicture("Graphics/" + file, solid(r.width, r.height, colourOf(n)));
        }
        set(section, "Filename", file);
        set(section, "Left", QString::number(r.left));
        set(section, "Top", QString::number(r.top));
        set(section, "Width", QString::number(r.width));
        set(section, "Height", QString::number(r.height));
    }
    for (int page = 1; page <= 8; ++page) {
        writePicture(QStringLiteral("manual/%1.bmp").arg(page),
                     solid(kManualWidth, kManualHeight, QColor(250, 250, 240)));
    }
    write();
}

QString FixtureSkin::path(const QString& relative) const { return m_files.path(relative); }

void FixtureSkin::set(const QString& section, const QString& key, const QString& value) {
    auto s = std::find_if(m_sections.begin(), m_sections.end(),
                          [&](const auto& entry) { return entry.first == section; });
    if (s == m_sections.end()) {
        m_sections.push_back({section, {}});
        // push_back may move the vector's storage, so the old iterator cannot be used any more.
        s = m_sections.end() - 1;
    }
    auto k = std::find_if(s->second.begin(), s->second.end(),
                          [&](const auto& entry) { return entry.first == key; });
    if (k == s->second.end()) {
        s->second.push_back({key, value});
    } else {
        k->second = value;
    }
}

void FixtureSkin::removeSection(const QString& section) {
    m_sections.erase(std::remove_if(m_sections.begin(), m_sections.end(),
                                    [&](const auto& entry) { return entry.first == section; }),
                     m_sections.end());
}

void FixtureSkin::write() const {
    if (m_configReplaced) {
        return;
    }
    QString text;
    for (const auto& [section, keys] : m_sections) {
        text += "[" + section + "]\n";
        for (const auto& [key, value] : keys) {
            text += key + "=" + value + "\n";
        }
    }
    if (m_encoding) {
        QStringEncoder encoder(*m_encoding, QStringConverter::Flag::WriteBom);
        writeBytes("Config.ini", encoder.encode(text));
    } else {
        writeBytes("Config.ini", text.toUtf8());
    }
}

void FixtureSkin::writePicture(const QString& relative, const QImage& image) const {
    const QString file = path(relative);
    // QImageWriter does not create folders, so the first picture in Graphics or manual needs this.
    QDir().mkpath(QFileInfo(file).path());
    const QByteArray format = QFileInfo(file).suffix().toLower().toLatin1();
    QImageWriter writer(file, format);
    // Bitmaps carry no alpha; the fixture's colours are opaque anyway.
    ASSERT_TRUE(writer.write(format == "bmp" ? image.convertToFormat(QImage::Format_RGB32) : image))
        << writer.errorString().toStdString();
}

void FixtureSkin::writeBytes(const QString& relative, const QByteArray& bytes) const {
    m_files.writeBytes(relative, bytes);
}

void FixtureSkin::removeFile(const QString& relative) {
    // Only this exact spelling counts. The flag is set before the removal and never cleared, so
    // write() cannot bring the file back later.
    m_configReplaced = m_configReplaced || relative == u"Config.ini";
    ASSERT_TRUE(QFile::remove(path(relative))) << relative.toStdString();
}

void FixtureSkin::linkConfigTo(const QString& target) {
    // QFile::link does not replace an existing file, so the written Config.ini has to go first.
    removeFile("Config.ini");
    ASSERT_TRUE(QFile::link(target, path("Config.ini")));
}

}  // namespace mr::test
