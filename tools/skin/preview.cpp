/*
 * Reads a skin's Config.ini back from disk and paints one still picture from the files it names.
 * composePreview parses the settings into an IniFile, picks a Frame saying which elements are lit,
 * and hands both to composeFace, which loads the pictures and paints them at an offset.
 * skinRecords() only links record numbers to elements; file names and places come from Config.ini,
 * so edits to that file show in the result. A file that cannot be opened or decoded ends the call
 * with std::runtime_error.
 */
#include "preview.h"

#include "core/lcd/lcd_tables.h"
#include "skin_geometry.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QTextStream>
#include <array>
#include <set>
#include <stdexcept>

namespace mr::skin {

namespace {

// Just enough of a sections-and-keys reader for our own file: names without regard to case.
class IniFile final {
  public:
    explicit IniFile(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            throw std::runtime_error("cannot read " + path.toStdString());
        }
        QTextStream in(&file);
        QString section;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(';')) {
                continue;
            }
            if (line.startsWith('[') && line.endsWith(']')) {
                section = line.mid(1, line.size() - 2).trimmed().toLower();
                continue;
            }
            const qsizetype eq = line.indexOf('=');
            // The first '=' splits the line, so a value may itself contain '='. A line with no '='
            // or with nothing before it is dropped silently.
            if (eq > 0) {
                // Section and key are joined in lower case, so Left under [Image1] is stored as
                // "image1/left". A repeated key overwrites the earlier value.
                m_values[section + '/' + line.left(eq).trimmed().toLower()] =
                    line.mid(eq + 1).trimmed();
            }
        }
    }

    // The fallback stands in only for an absent key; a key written with nothing after '=' yields
    // an empty string.
    QString text(const QString& section, const QString& key, const QString& fallback = {}) const {
        return m_values.value(section.toLower() + '/' + key.toLower(), fallback);
    }
    // Reads plain decimal only: an absent, empty or non-numeric value such as $00FF00FF gives the
    // fallback.
    int number(const QString& section, const QString& key, int fallback = 0) const {
        bool ok = false;
        const int v = text(section, key).toInt(&ok);
        return ok ? v : fallback;
    }

  private:
    QHash<QString, QString> m_values;
};

// Config.ini writes folders with backslashes, which QDir does not treat as separators on every
// platform.
QString folder(const QString& distDir, QString value) {
    value.replace('\\', '/');
    return QDir(distDir).filePath(value);
}

bool namesFile(const QString& name) { return !name.isEmpty() && name != QLatin1String("nil"); }

// QImage reports a missing file and a broken one alike, as a null image, so both end in the same
// exception.
QImage load(const QString& path) {
    QImage image(path);
    if (image.isNull()) {
        throw std::runtime_error("cannot decode " + path.toStdString());
    }
    return image;
}

struct Placed {
    QImage picture;
    QRect rect;
};

// Which elements a preview lights, beside the face and the cover that are always on.
struct Frame {
    std::set<El> lit;
    std::array<int, 4> digits{-1, -1, -1, -1};  // -1: blank
};

Frame allLit() {
    Frame f;
    for (std::size_t i = 0; i < kElementCount; ++i) {
        const El e = static_cast<El>(i);
        f.lit.insert(e);
    }
    // The number pictures are placed over slot 1, so lighting them would pile all ten digits
    // there. They reach the screen only as copies in the slots.
    for (El n : tables::kNumberGlyphs) {
        f.lit.erase(n);
    }
    // Left lit, these would show every one of these buttons held down at once.
    for (El down : {El::btn_1_nw_down, El::btn_2_ne_down, El::btn_3_sw_down, El::btn_4_se_down,
                    El::btn_game_a_down, El::btn_game_b_down, El::btn_time_down}) {
        f.lit.erase(down);
    }
    f.digits = {8, 8, 8, 8};
    return f;
}

// Game A at 37 points, two misses; the hero has just been sent to post 2 (upper right) and
// holds the bridge there while items walk both rows, one of them caught on his plank.
Frame gameInPlay() {
    Frame f;
    f.lit = {El::im_panel_game_a, El::im_panel_miss_01, El::im_panel_miss_02, El::im_hero_17,
             El::im_obstacle_14,  El::im_obstacle_24,   El::im_obstacle_27,   El::btn_2_ne_down};
    // All four slots are lit, but the two set to -1 get no picture and so stay blank.
    for (El slot : tables::kDigitSlots) {
        f.lit.insert(slot);
    }
    for (int col : {1, 3, 5, 7, 10}) {
        f.lit.insert(ItemFigures(1, col));
    }
    for (int col : {9, 6, 2}) {
        f.lit.insert(ItemFigures(2, col));
    }
    f.digits = {-1, -1, 3, 7};
    return f;
}

void composeFace(const QString& distDir, const IniFile& ini, const Frame& frame, QPoint offset,
                 QPainter& p) {
    const QString skinDir = folder(distDir, ini.text("Common", "SkinDir"));
    const std::vector<SkinRecord> records = skinRecords();
    std::array<Placed, kElementCount> placed;
    for (const SkinRecord& r : records) {
        const QString section = QStringLiteral("Image%1").arg(r.number);
        Placed& e = placed[index(r.element)];
        const QString name = ini.text(section, "Filename");
        // A "nil" or absent name leaves the picture null, and the drawing loop then skips the
        // element.
        if (namesFile(name)) {
            e.picture = load(QDir(skinDir).filePath(name));
        }
        e.rect = QRect(ini.number(section, "Left"), ini.number(section, "Top"),
                       ini.number(section, "Width"), ini.number(section, "Height"));
    }
    // Runs after all records are loaded, because the slots come before the number pictures in
    // record order. Slots count from 1 and digits from 0: with {-1, -1, 3, 7}, slot 3 takes the
    // picture of 3 and slot 4 that of 7.
    for (int slot = 1; slot <= 4; ++slot) {
        const int d = frame.digits.at(slot - 1);
        placed[index(DigitSlots(slot))].picture =
            d < 0 ? QImage() : placed[index(NumberGlyphs(d))].picture;
    }

    // Painting follows the order of El, so a later element covers an earlier one; reordering the
    // enum would change the stacking.
    for (std::size_t i = 0; i < kElementCount; ++i) {
        const El e = static_cast<El>(i);
        const bool always = e == El::im_background || e == El::im_background_screen_top;
        const Placed& el = placed[i];
        if ((always || frame.lit.count(e) != 0) && !el.picture.isNull()) {
            p.save();
            // Pictures are drawn at their own size, never scaled to the record, so the clip cuts
            // off whatever exceeds Width and Height. The save and restore around it keep one
            // element's clip from limiting the next.
            p.setClipRect(el.rect.translated(offset));
            p.drawImage(el.rect.topLeft() + offset, el.picture);
            p.restore();
        }
    }
}

}  // namespace

QImage composePreview(const QString& distDir, PreviewKind kind) {
    const IniFile ini(QDir(distDir).filePath("Config.ini"));
    const int width = ini.number("Common", "GameWidth", 558);
    const int height = ini.number("Common", "GameHeight", 370);
    // Both the Game and the Fullscreen kind show the same game in play.
    const Frame frame = kind == PreviewKind::AllLit ? allLit() : gameInPlay();

    if (kind != PreviewKind::Fullscreen) {
        // A plain desktop behind the window, so the see-through corners show.
        constexpr int kMargin = 24;
        QImage out(width + 2 * kMargin, height + 2 * kMargin, QImage::Format_RGB32);
        out.fill(QColor(58, 92, 110));
        QPainter p(&out);
        composeFace(distDir, ini, frame, {kMargin, kMargin}, p);
        return out;
    }

    const QSize screen(1920, 1080);
    QImage out(screen, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QString backdropDir = folder(distDir, ini.text("Fullscreen", "BackdropDir"));
    const QString backdrop = ini.text("Fullscreen", "BackdropFile");
    if (namesFile(backdrop)) {
        const QImage picture = load(QDir(backdropDir).filePath(backdrop));
        // Only the low byte decides: 1 stretches, while 0, 256 or an absent key does not.
        // Stretching fills the whole screen without keeping the picture's proportions.
        if (ini.number("Fullscreen", "BackdropStretch") & 0xFF) {
            p.drawImage(QRect(QPoint(0, 0), screen), picture);
        } else {
            // A picture larger than the screen gets a negative offset here and is cropped evenly
            // on both sides.
            p.drawImage((screen.width() - picture.width()) / 2,
                        (screen.height() - picture.height()) / 2, picture);
        }
    }
    const QString logo = ini.text("Fullscreen", "LogoFile");
    if (namesFile(logo)) {
        const QImage picture = load(QDir(backdropDir).filePath(logo));
        // An absent key means top right, but a number outside 0 to 3 falls through to top left.
        const int position = ini.number("Fullscreen", "LogoPosition", 1);
        const int right = screen.width() - picture.width();
        const int bottom = screen.height() - picture.height();
        const QPoint at = position == 1   ? QPoint(right, 0)
                          : position == 2 ? QPoint(0, bottom)
                          : position == 3 ? QPoint(right, bottom)
                                          : QPoint(0, 0);
        p.drawImage(at, picture);
    }
    // Painted last so the handheld lies over backdrop and logo. A 558 x 370 face starts at (681,
    // 355).
    composeFace(distDir, ini, frame, {(screen.width() - width) / 2, (screen.height() - height) / 2},
                p);
    return out;
}

}  // namespace mr::skin
