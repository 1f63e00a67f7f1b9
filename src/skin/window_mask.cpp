/*
 * Turns a drawn frame into the region of pixels that show, leaving out the key colour and fully
 * transparent pixels, and keeps that region current. reset() scans a whole frame, and update()
 * then replaces only the repainted rectangle. update() relies on the key that reset() stored, so
 * reset() has to come first.
 */
#include "skin/window_mask.h"

#include <vector>

namespace mr {

QRegion shownRegion(const QImage& image, QRgb key, QPoint origin) {
    const QImage frame = image.format() == QImage::Format_RGB32 ||
                                 image.format() == QImage::Format_ARGB32 ||
                                 image.format() == QImage::Format_ARGB32_Premultiplied
                             ? image
                             : image.convertToFormat(QImage::Format_RGB32);
    // The alpha byte is dropped because hidden() compares colours without it.
    key &= RGB_MASK;
    // Hidden: the key colour, or nothing at all (a part painted see-through).
    auto hidden = [key](QRgb p) { return (p & RGB_MASK) == key || qAlpha(p) == 0; };
    // Runs of shown pixels, one band per run of rows with the same runs: the y-x banded form that
    // QRegion::setRects takes as it is.
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> runs;
    std::vector<std::pair<int, int>> bandRuns;
    std::size_t bandStart = 0;
    int bandTop = 0;
    auto closeBand = [&](int bottom) {
        for (std::size_t i = bandStart; i < rects.size(); ++i) {
            rects[i].setBottom(bottom - 1 + origin.y());
        }
    };
    const int width = frame.width();
    const int height = frame.height();
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        runs.clear();
        for (int x = 0; x < width;) {
            if (hidden(line[x])) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && !hidden(line[x])) {
                ++x;
            }
            runs.emplace_back(start, x);
        }
        // A row with the same runs as the one above only extends the open band. If rows 0 to 2
        // match and row 3 differs, closeBand(3) sets the bottom to row 2.
        if (y > 0 && runs == bandRuns) {
            continue;
        }
        closeBand(y);
        bandRuns = runs;
        bandStart = rects.size();
        bandTop = y;
        for (const auto& [start, end] : runs) {
            rects.emplace_back(start + origin.x(), bandTop + origin.y(), end - start, 1);
        }
    }
    closeBand(height);
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

void WindowMask::reset(const QImage& frame, QRgb key) {
    m_key = key & RGB_MASK;
    m_shown = shownRegion(frame, m_key);
}

bool WindowMask::update(const QImage& part, QPoint origin) {
    const QRect area(origin, part.size());
    // Cutting the area out first lets pixels that turned to the key colour disappear; a union
    // alone could only grow the shape.
    QRegion shown = m_shown.subtracted(area).united(shownRegion(part, m_key, origin));
    if (shown == m_shown) {
        return false;
    }
    m_shown = std::move(shown);
    return true;
}

}  // namespace mr
