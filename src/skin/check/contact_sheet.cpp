#include "skin/check/contact_sheet.h"

#include "core/device.h"
#include "core/lcd/lcd_model.h"
#include "core/virtual_clock.h"
#include "skin/check/skin_checker.h"
#include "skin/check/skin_rules.h"
#include "skin/face_painter.h"
#include "skin/skin_loader.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <random>
#include <vector>

namespace mr {

namespace {

// The device's seams for a sheet: no sound, no stored settings, a fixed time, fixed draws.
class SilentSound final : public SoundPlayer {
  public:
    void play(Sample) override {}
    void silence() override {}
};

class NoSettings final : public SettingsStore {
  public:
    int readInteger(std::string_view, int defaultValue) override { return defaultValue; }
    void writeInteger(std::string_view, int) override {}
};

class SheetTime final : public LocalClock {
  public:
    LocalDateTime now() override { return {2024, 6, 21, kSheetHour, kSheetMinute, 0}; }
};

class FixedDraws final : public RandomSource {
  public:
    int draw(int count) override {
        return std::uniform_int_distribution<int>(0, count - 1)(m_engine);
    }

  private:
    std::mt19937 m_engine{20240621};
};

// A handheld of its own with the skin loaded as the program loads it.
class SheetDevice {
  public:
    SheetDevice(const SkinFolders& folders, bool fullscreen) {
        const SkinRequest request(folders.configPath(), fullscreen, kCheckScreen, folders);
        m_outcome = Gfx_Load_Skin(m_lcd, request);
    }

    Device& device() { return m_device; }
    VirtualClock& clock() { return m_clock; }
    const LcdModel& lcd() const { return m_lcd; }
    const SkinOutcome& outcome() const { return m_outcome; }

    // The frame as the window would show it; windowed, the see-through pixels as a chequer.
    QImage frame() const {
        QImage image = renderFace(m_lcd, m_outcome.clientSize, m_outcome.windowColor);
        if (m_outcome.colorKeyOn) {
            showSeeThrough(image, m_outcome.colorKey);
        }
        return image;
    }

    static void showSeeThrough(QImage& image, const QColor& key) {
        const QRgb keyRgb = key.rgb() & RGB_MASK;
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((line[x] & RGB_MASK) == keyRgb) {
                    line[x] = ((x / 8 + y / 8) % 2) ? qRgb(204, 204, 204) : qRgb(240, 240, 240);
                }
            }
        }
    }

  private:
    VirtualClock m_clock;
    LcdModel m_lcd;
    SilentSound m_sound;
    NoSettings m_settings;
    SheetTime m_time;
    FixedDraws m_draws;
    Device m_device{DeviceSeams{m_clock, m_lcd, m_sound, m_settings, m_time, m_draws}};
    SkinOutcome m_outcome;
};

struct Panel {
    QImage image;
    QString label;
    double scale = 1.0;  // sheet pixels per face pixel
};

// The frames of a windowed device: power-up, the clock, then a game with the hero at each post.
std::vector<Panel> deviceFrames(SheetDevice& sheet) {
    Device& d = sheet.device();
    std::vector<Panel> panels;
    d.DeviceMode = 0;
    d.Gam_Set_Mode();
    panels.push_back({sheet.frame(), QStringLiteral("Mode 0: every figure lit")});

    d.Inp_time_down();
    d.Inp_time_up();
    sheet.clock().advance(1);
    panels.push_back({sheet.frame(), QStringLiteral("Clock at %1:%2 AM")
                                         .arg(kSheetHour)
                                         .arg(kSheetMinute, 2, 10, QLatin1Char('0'))});

    // Game A: the wait before play, then two and a half seconds of play, an item well short of
    // the first post, so no miss comes while the hero visits the four posts.
    d.Inp_game_a_down();
    d.Inp_game_a_up();
    sheet.clock().advance(1750);
    sheet.clock().advance(2500);
    struct Move {
        void (Device::*down)();
        void (Device::*up)();
        const char* post;
    };
    const Move moves[] = {{nullptr, nullptr, "1 (NW)"},
                          {&Device::Inp_2_ne_down, &Device::Inp_2_ne_up, "2 (NE)"},
                          {&Device::Inp_3_sw_down, &Device::Inp_3_sw_up, "3 (SW)"},
                          {&Device::Inp_4_se_down, &Device::Inp_4_se_up, "4 (SE)"}};
    for (const Move& move : moves) {
        if (move.down) {
            (d.*move.down)();
            (d.*move.up)();
            // Past the move's pose, back to the resting one.
            sheet.clock().advance(100);
        }
        panels.push_back(
            {sheet.frame(),
             QStringLiteral("Game A, hero at post %1").arg(QLatin1StringView(move.post))});
    }
    return panels;
}

// The colour of a record's outline, by its part of the face.
QColor groupColour(int n) {
    if (n <= 2) {
        return QColor(255, 255, 255);
    }
    if (n <= 17) {
        return isClickableRecord(n) ? QColor(80, 220, 255) : QColor(255, 160, 40);
    }
    if (isDigitPictureRecord(n)) {
        return QColor(255, 110, 220);  // digit pictures
    }
    if (n <= 42) {
        return QColor(255, 235, 60);  // labels, marks, digit slots, signs
    }
    return QColor(120, 255, 120);  // hero, obstacles, items, misses
}

QFont sheetFont(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// "3,4" or "43-52": the records that share one rectangle, runs of three or more shortened.
QString recordList(const std::vector<int>& records) {
    QStringList parts;
    for (std::size_t i = 0; i < records.size();) {
        std::size_t j = i;
        while (j + 1 < records.size() && records[j + 1] == records[j] + 1) {
            ++j;
        }
        if (j - i >= 2) {
            parts << QStringLiteral("%1-%2").arg(records[i]).arg(records[j]);
        } else {
            for (std::size_t k = i; k <= j; ++k) {
                parts << QString::number(records[k]);
            }
        }
        i = j + 1;
    }
    return parts.join(u',');
}

// Every record's rectangle over the dimmed face at the given scale, numbered; records sharing a
// rectangle share one tag; a record with no size is a cross at its corner.
QImage outlineFrame(const SheetDevice& sheet, int scale) {
    QImage face = sheet.frame();
    {
        QPainter dim(&face);
        dim.fillRect(face.rect(), QColor(0, 0, 0, 165));
    }
    QImage image = face.scaled(face.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    std::vector<std::pair<Rect, std::vector<int>>> boxes;
    for (int n = 1; n <= kSkinRecordCount; ++n) {
        const Rect& r = sheet.lcd()[SkinElements[n - 1]].rect;
        auto same = std::find_if(boxes.begin(), boxes.end(), [&](const auto& b) {
            return b.first == r || (b.first.isEmpty() && r.isEmpty() && b.first.left == r.left &&
                                    b.first.top == r.top);
        });
        if (same == boxes.end()) {
            boxes.push_back({r, {n}});
        } else {
            same->second.push_back(n);
        }
    }
    QPainter painter(&image);
    painter.setFont(sheetFont(10, true));
    const QFontMetrics metrics(painter.font());
    for (const auto& [r, records] : boxes) {
        const QColor colour = groupColour(records.front());
        painter.setPen(QPen(colour, 1));
        painter.setBrush(Qt::NoBrush);
        const QPoint corner(r.left * scale, r.top * scale);
        if (r.isEmpty()) {
            painter.drawLine(corner + QPoint(-4, -4), corner + QPoint(4, 4));
            painter.drawLine(corner + QPoint(-4, 4), corner + QPoint(4, -4));
        } else {
            painter.drawRect(QRect(corner, QSize(r.width * scale - 1, r.height * scale - 1)));
        }
        const QString tagText = recordList(records);
        const QSize tagSize(metrics.horizontalAdvance(tagText) + 3, metrics.height());
        // A long tag (the digit pictures on their slot) goes under its box, clear of the next.
        const bool under = records.size() > 2 && !r.isEmpty();
        const QRect tag(under ? corner + QPoint(0, r.height * scale + 1) : corner + QPoint(1, 1),
                        tagSize);
        painter.fillRect(tag, QColor(0, 0, 0, 190));
        painter.setPen(colour);
        painter.drawText(tag, Qt::AlignCenter, tagText);
    }
    return image;
}

// The record numbers and element names, in columns that fill the given height.
QImage legend(int height) {
    const QFont font = sheetFont(12);
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height() + 1;
    const int perColumn = std::max(1, height / lineHeight);
    const int columns = (kSkinRecordCount + perColumn - 1) / perColumn;
    const int columnWidth =
        metrics.horizontalAdvance(QStringLiteral("84 im_background_screen_top")) + 16;
    QImage image(columns * columnWidth, height, QImage::Format_RGB32);
    image.fill(QColor(30, 30, 34));
    QPainter painter(&image);
    painter.setFont(font);
    for (int n = 1; n <= kSkinRecordCount; ++n) {
        const int column = (n - 1) / perColumn;
        const int row = (n - 1) % perColumn;
        painter.setPen(groupColour(n));
        painter.drawText(QPoint(column * columnWidth + 6, row * lineHeight + metrics.ascent()),
                         QStringLiteral("%1 %2").arg(n).arg(skinRecordName(n)));
    }
    return image;
}

constexpr int kMargin = 16;
constexpr int kLabelHeight = 22;

// Lays panels out in rows, each panel with its label above it.
class SheetLayout {
  public:
    void addRow(std::vector<Panel> panels) { m_rows.push_back(std::move(panels)); }

    ContactSheet draw(const QString& title, const QString& caption) const {
        ContactSheet result;
        int width = 0;
        int height = 2 * kMargin + 56;
        for (const auto& row : m_rows) {
            int rowWidth = kMargin;
            int rowHeight = 0;
            for (const Panel& p : row) {
                rowWidth += p.image.width() + kMargin;
                rowHeight = std::max(rowHeight, p.image.height());
            }
            width = std::max(width, rowWidth);
            height += kLabelHeight + rowHeight + kMargin;
        }
        QImage sheet(width, height, QImage::Format_RGB32);
        sheet.fill(QColor(48, 48, 54));
        QPainter painter(&sheet);
        painter.setPen(Qt::white);
        painter.setFont(sheetFont(20, true));
        painter.drawText(QPoint(kMargin, kMargin + 20), title);
        painter.setFont(sheetFont(14));
        painter.drawText(QPoint(kMargin, kMargin + 46), caption);
        int y = kMargin + 56 + kMargin;
        painter.setFont(sheetFont(13, true));
        for (const auto& row : m_rows) {
            int x = kMargin;
            int rowHeight = 0;
            for (const Panel& p : row) {
                painter.setPen(QColor(230, 230, 230));
                painter.drawText(QRect(x, y, p.image.width(), kLabelHeight - 4),
                                 Qt::AlignLeft | Qt::AlignBottom, p.label);
                painter.drawImage(QPoint(x, y + kLabelHeight), p.image);
                result.frames.push_back(
                    {p.label, QRect(QPoint(x, y + kLabelHeight), p.image.size()), p.scale});
                painter.setPen(QColor(90, 90, 100));
                painter.drawRect(
                    QRect(QPoint(x - 1, y + kLabelHeight - 1), p.image.size() + QSize(1, 1)));
                x += p.image.width() + kMargin;
                rowHeight = std::max(rowHeight, p.image.height());
            }
            y += kLabelHeight + rowHeight + kMargin;
        }
        painter.end();
        result.image = sheet;
        return result;
    }

  private:
    std::vector<std::vector<Panel>> m_rows;
};

// Faces wider than this are shown scaled down, so the sheet stays viewable.
constexpr int kLargestPanelWidth = 700;

QImage fitted(const QImage& image, double scale) {
    if (scale >= 1.0) {
        return image;
    }
    return image.scaled(image.size() * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

ContactSheet drawContactSheet(const SkinFolders& folders, const QString& caption) {
    SheetDevice windowed(folders, false);
    const QSize face = windowed.outcome().clientSize;
    const double scale = std::min(1.0, double(kLargestPanelWidth) / face.width());
    // The outlines over the face as loaded, before the device lights anything.
    const int outlineScale = scale >= 1.0 ? 2 : 1;
    const QImage outlines = fitted(outlineFrame(windowed, outlineScale), scale);
    std::vector<Panel> frames = deviceFrames(windowed);
    for (Panel& p : frames) {
        p.image = fitted(p.image, scale);
        p.scale = std::min(1.0, scale);
    }

    SheetDevice fullscreen(folders, true);
    fullscreen.device().Inp_time_down();
    fullscreen.device().Inp_time_up();
    fullscreen.clock().advance(1);
    const int fullWidth = frames[0].image.width() * 2 + kMargin;
    const QImage screen = fullscreen.frame().scaledToWidth(fullWidth, Qt::SmoothTransformation);

    SheetLayout layout;
    const double screenScale = double(screen.width()) / kCheckScreen.width();
    layout.addRow({frames[0],
                   frames[1],
                   {screen,
                    QStringLiteral("Full screen on %1 x %2, the clock, scaled to %3 %")
                        .arg(kCheckScreen.width())
                        .arg(kCheckScreen.height())
                        .arg(qRound(100.0 * screenScale)),
                    screenScale}});
    layout.addRow({frames[2], frames[3], frames[4], frames[5]});
    layout.addRow({{outlines,
                    QStringLiteral("Every record's rectangle, numbered (x marks a record with no "
                                   "size), at %1x")
                        .arg(outlineScale),
                    outlineScale * std::min(1.0, scale)},
                   {legend(outlines.height()), QStringLiteral("Records")}});
    return layout.draw(QStringLiteral("Moon Rambler skin: %1").arg(folders.places().skinFolder),
                       caption);
}

}  // namespace mr
