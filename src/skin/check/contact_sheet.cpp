/*
 * Draws one large picture that shows a skin in a set of poses, with each record's rectangle
 * outlined and numbered and a legend of the record names. drawContactSheet gets the poses from
 * poseSkin, shrinks wide faces to one common scale and wraps every picture in a Panel. SheetLayout
 * collects the panels row by row and, once all rows are in, measures the sheet and paints it. It
 * also returns where each picture landed and at what scale, so a place on the sheet can be traced
 * back to the picture it shows. The outlines and the legend share groupColour, which ties a box to
 * its name.
 */
#include "skin/check/contact_sheet.h"

#include "core/lcd/lcd_model.h"
#include "skin/check/skin_checker.h"
#include "skin/check/skin_rules.h"
#include "skin/picture_budget.h"
#include "skin/skin_loader.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace mr {

namespace {

struct Panel {
    QImage image;
    QString label;
    double scale = 1.0;  // sheet pixels per face pixel
};

// The colour of a record's outline, by its part of the face.
QColor groupColour(int n) {
    // The first test that matches wins. Digit pictures are asked for before the range up to 42, so
    // one numbered from 18 to 42 would be pink, not yellow.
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

// Sizes are in pixels, not points, so the text keeps fitting the fixed pixel margins and label
// heights whatever the screen's resolution.
QFont sheetFont(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Every record's rectangle over the dimmed face at the given scale, numbered; records sharing a
// rectangle share one tag; a record with no size is a cross at its corner.
QImage outlineFrame(const SheetPoses& poses, int scale) {
    // Painting on this copy detaches it, so the picture in poses stays undimmed.
    QImage face = poses.asLoaded;
    {
        // The block ends this painter before the face is scaled. Alpha 165 of 255 leaves about 35
        // % of the face's brightness, so the outlines stand out.
        QPainter dim(&face);
        dim.fillRect(face.rect(), QColor(0, 0, 0, 165));
    }
    // Scaled before the outlines are drawn, so lines and tags stay thin and sharp; the fast
    // transformation keeps the face's pixels as hard squares.
    QImage image = face.scaled(face.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    std::vector<std::pair<Rect, std::vector<int>>> boxes;
    for (int n = 1; n <= kSkinRecordCount; ++n) {
        const Rect& r = poses.records[static_cast<std::size_t>(n - 1)];
        // Empty rectangles match by corner alone, so 0 x 5 and 5 x 0 at one corner share a cross.
        // As n rises, each box lists its records in ascending order, and the lowest one picks the
        // colour.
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
            // A one pixel pen draws a rectangle one pixel larger than its size, hence the minus
            // one: a record 10 wide at scale 2 covers exactly 20 pixels.
            painter.drawRect(QRect(corner, QSize(r.width * scale - 1, r.height * scale - 1)));
        }
        const QString tagText = recordRanges(records);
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
    // At least one line to a column, or a very low height would make the divisions below divide by
    // zero.
    const int perColumn = std::max(1, height / lineHeight);
    // Rounded up, so a part-filled last column counts: 84 records at 40 to a column give 123 / 40
    // = 3.
    const int columns = (kSkinRecordCount + perColumn - 1) / perColumn;
    // This sample sets the width of each column; a name wider than it plus the padding would run
    // into the next column.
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
        // Text drawn at a point stands on its baseline, so the ascent moves it down from the top
        // of its row.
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
        // Must add up as y does below: both start at 88 and grow by the same sum for each row. One
        // row 100 high gives 226, with the picture from 110 to 210 and a margin of 16 under it.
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
                // The rectangle is the picture's alone, without label or border. Entries follow
                // the order the rows were added, left to right.
                result.frames.push_back(
                    {p.label, QRect(QPoint(x, y + kLabelHeight), p.image.size()), p.scale});
                painter.setPen(QColor(90, 90, 100));
                // The border lies one pixel outside the picture and covers none of it: for a width
                // of 100 it runs from x - 1 to x + 100.
                painter.drawRect(
                    QRect(QPoint(x - 1, y + kLabelHeight - 1), p.image.size() + QSize(1, 1)));
                x += p.image.width() + kMargin;
                rowHeight = std::max(rowHeight, p.image.height());
            }
            y += kLabelHeight + rowHeight + kMargin;
        }
        // Ended first, so that the result takes over a finished sheet with no painter still on it.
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
    // Only ever shrinks; a smaller picture keeps its exact pixels.
    if (scale >= 1.0) {
        return image;
    }
    return image.scaled(image.size() * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

ContactSheet drawContactSheet(const SkinFolders& folders, const QString& caption,
                              const IniFile* config) {
    const SheetPoses poses = poseSkin(folders, config);
    const QSize face = poses.face;
    // A face 1400 wide gives 0.5, one 350 wide stays at 1.0. Without the cast, whole-number
    // division would give 0 for each wider face.
    const double scale = std::min(1.0, double(kLargestPanelWidth) / face.width());
    // The outlines over the face as loaded, before the device lights anything.
    const int outlineScale = scale >= 1.0 ? 2 : 1;
    const QImage outlines = fitted(outlineFrame(poses, outlineScale), scale);
    std::vector<Panel> frames;
    for (const SheetPose& pose : poses.frames) {
        frames.push_back({fitted(pose.image, scale), pose.label, std::min(1.0, scale)});
    }

    // Two panels and the gap between them, so with equal faces the first two rows end level: for
    // 350 wide, 350 + 16 + 350 + 16 + 716 equals 4 * 350 + 3 * 16. The fixed indexes here and
    // below need at least six frames from poseSkin.
    const int fullWidth = frames[0].image.width() * 2 + kMargin;
    const QImage screen = poses.fullScreen.scaledToWidth(fullWidth, Qt::SmoothTransformation);

    SheetLayout layout;
    // Sheet pixels per screen pixel here, not per face pixel as in the pose panels.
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
    // The legend takes the height of the outlines, so the two stand level. The outlines' scale is
    // 2 for a face shown whole, otherwise the shrinking factor alone.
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
