/*
 * Sets up one blank manual page and draws text and tables on it in a common style. The constructor
 * paints the paper, the optional heading band and the page number; pages then add their content
 * through the helpers or the bare painter, and finish() closes the painter and hands over the
 * image. All of them share one painter, so the pen and font a helper sets stay in force after it
 * returns.
 */
#include "page_canvas.h"

#include <QFont>

namespace mr::manual {

// The extern declarations in the header give these constants external linkage; a const at
// namespace scope would otherwise be private to this file.
const QColor kPaper(250, 247, 238);
const QColor kInk(26, 34, 62);
const QColor kAccent(178, 38, 46);

// Sizes are in pixels, so the layout does not depend on the screen's resolution. The style hint
// steers the substitute when the family is not installed.
QFont manualFont(int pixels, bool bold, bool italic) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

PageCanvas::PageCanvas(int number, const QString& title)
    : m_image(kPageWidth, kPageHeight, QImage::Format_RGB32), m_painter(&m_image) {
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    m_painter.fillRect(m_image.rect(), kPaper);
    // The band and its accent line take the top 39 pixels, so titled pages start their content
    // below that.
    if (!title.isEmpty()) {
        m_painter.fillRect(QRectF(0, 0, kPageWidth, 36), kInk);
        m_painter.setPen(QColor(236, 214, 140));
        m_painter.setFont(manualFont(11, true));
        m_painter.drawText(QRectF(16, 2, 200, 14), Qt::AlignLeft | Qt::AlignVCenter,
                           QStringLiteral("MOON RAMBLER"));
        m_painter.setPen(Qt::white);
        m_painter.setFont(manualFont(17, true));
        m_painter.drawText(QRectF(16, 14, 420, 20), Qt::AlignLeft | Qt::AlignVCenter, title);
        m_painter.fillRect(QRectF(0, 36, kPageWidth, 3), kAccent);
    }
    m_painter.setPen(kInk);
    m_painter.setFont(manualFont(10));
    m_painter.drawText(QRectF(0, kPageHeight - 18, kPageWidth, 14), Qt::AlignCenter,
                       QStringLiteral("%1 / %2").arg(number).arg(kPageCount));
}

// Call this last: once the painter has ended, nothing more can be drawn on the page.
QImage PageCanvas::finish() {
    m_painter.end();
    return m_image;
}

qreal PageCanvas::paragraph(const QRectF& box, const QString& text, int pixels, bool bold,
                            int flags) {
    m_painter.setFont(manualFont(pixels, bold));
    m_painter.setPen(kInk);
    QRectF used;
    m_painter.drawText(box, flags | Qt::TextWordWrap, text, &used);
    // The bottom of the text itself, not of the box, so a caller can place the next block right
    // under it however the lines wrap.
    return used.bottom();
}

qreal PageCanvas::table(QPointF topLeft, const std::vector<qreal>& widths,
                        const QStringList& heading, const std::vector<QStringList>& rows,
                        int pixels, qreal rowHeight) {
    qreal total = 0;
    for (qreal w : widths) {
        total += w;
    }
    auto drawRow = [&](qreal top, const QStringList& cells, bool head) {
        m_painter.setFont(manualFont(pixels, head));
        m_painter.setPen(head ? Qt::white : kInk);
        qreal x = topLeft.x();
        // Stops at the shorter of the two lists: surplus cells are dropped and missing ones stay
        // blank.
        for (int i = 0; i < cells.size() && i < static_cast<int>(widths.size()); ++i) {
            // Text starts 5 pixels in and ends 3 before the next column.
            m_painter.drawText(QRectF(x + 5, top, widths[i] - 8, rowHeight),
                               Qt::AlignLeft | Qt::AlignVCenter, cells[i]);
            x += widths[i];
        }
    };
    qreal top = topLeft.y();
    m_painter.fillRect(QRectF(topLeft.x(), top, total, rowHeight), kInk);
    drawRow(top, heading, true);
    top += rowHeight;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Shades the second, fourth and later even data rows, before their text so that it stays
        // visible.
        if (r % 2 == 1) {
            m_painter.fillRect(QRectF(topLeft.x(), top, total, rowHeight), QColor(232, 228, 214));
        }
        drawRow(top, rows[r], false);
        top += rowHeight;
    }
    m_painter.setPen(QPen(kInk, 1));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(QRectF(topLeft.x(), topLeft.y(), total, top - topLeft.y()));
    return top;
}

}  // namespace mr::manual
