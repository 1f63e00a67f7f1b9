#pragma once
// One manual page being drawn: the paper, the page's heading and number, and helpers that set
// paragraphs and small tables in the manual's type. Pages keep clear of the window's three buttons
// in the top-right and bottom corners.

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace mr::manual {

inline constexpr int kPageWidth = 480;
inline constexpr int kPageHeight = 360;
inline constexpr int kPageCount = 8;

extern const QColor kPaper;
extern const QColor kInk;
extern const QColor kAccent;

class PageCanvas {
  public:
    // A page with its heading band and "n / 8" at the foot; an empty title leaves the top bare.
    PageCanvas(int number, const QString& title);

    QPainter& painter() { return m_painter; }
    QImage finish();

    // Sets text wrapped in the box; returns the bottom of what was set.
    qreal paragraph(const QRectF& box, const QString& text, int pixels = 12, bool bold = false,
                    int flags = Qt::AlignLeft | Qt::AlignTop);
    // A table with a shaded heading row; columns sized by the given widths. Returns its bottom.
    qreal table(QPointF topLeft, const std::vector<qreal>& widths, const QStringList& heading,
                const std::vector<QStringList>& rows, int pixels = 11, qreal rowHeight = 17);

  private:
    QImage m_image;
    QPainter m_painter;
};

QFont manualFont(int pixels, bool bold = false, bool italic = false);

}  // namespace mr::manual
