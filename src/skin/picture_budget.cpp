/*
 * Does the sums behind the picture budget: what a picture of a given size costs, what the model's
 * pictures hold now, and how far the face can be zoomed before pictures and window frame exceed
 * the limit. Pictures are gathered by pointer, so one shared by several elements is charged once.
 * The rest words the message about those that did not fit.
 */
#include "skin/picture_budget.h"

#include "skin/picture_loader.h"
#include "skin/picture_variants.h"
#include "skin/qt_picture.h"
#include "skin/zoom.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace mr {

// A size that is empty or invalid costs 0, so a caller that does not know the size yet passes its
// budget check. The first factor is widened so that the product is worked out in 64 bits. A 100 x
// 50 bitmap costs 100 * 50 * 4 * 2 = 40000 bytes.
qint64 decodedBytes(QSize size, bool bitmap) {
    if (size.isEmpty()) {
        return 0;
    }
    return qint64{size.width()} * size.height() * 4 * (bitmap ? 2 : 1);
}

qint64 heldPictureBytes(const LcdModel& lcd, std::optional<El> leaving) {
    std::map<const QtPicture*, bool> pictures;  // each once
    for (std::size_t i = 0; i < kElementCount; ++i) {
        const auto e = static_cast<El>(i);
        // An empty leaving equals no element, so nothing is left out then.
        if (e == leaving) {
            continue;
        }
        // The placeholder is one small picture for the whole run, held whatever a skin asks.
        if (lcd[e].picture == placeholderPicture()) {
            continue;
        }
        if (const QtPicture* picture = qtPicture(lcd[e].picture)) {
            pictures[picture] = true;
        }
    }
    qint64 total = 0;
    for (const auto& [picture, held] : pictures) {
        total += picture->heldBytes();
    }
    return total;
}

int largestZoomWithin(const LcdModel& lcd, int highest,
                      const std::function<QSize(int zoom)>& frameAt, double devicePixelRatio,
                      qint64 budget) {
    const double dpr = std::max(devicePixelRatio, 1.0);
    // Tried from the top down, so the first zoom that fits is the largest. Zoom 1 is not measured:
    // it is the answer when nothing above it fits, and also when highest is 1 or less.
    for (int zoom = highest; zoom > 1; --zoom) {
        const FaceScale scale(zoom, {}, dpr);
        // Each picture at the largest scale any of its elements draws it at.
        std::map<const QtPicture*, double> pictures;
        for (std::size_t i = 0; i < kElementCount; ++i) {
            const auto e = static_cast<El>(i);
            if (const QtPicture* picture = qtPicture(lcd[e].picture)) {
                // A picture met for the first time starts at 0.0, so the maximum below takes its
                // first element's scale.
                double& at = pictures[picture];
                at = std::max(at, scale.pictureScale(e));
            }
        }
        const QSize frame = frameAt(zoom);
        // Logical pixels become device pixels, rounded up so a partial pixel is paid for. A 400 x
        // 300 frame at a ratio of 1.5 is 600 x 450, or 2 * 1080000 = 2160000 bytes.
        qint64 total = 2 * decodedBytes(QSize(static_cast<int>(std::ceil(frame.width() * dpr)),
                                              static_cast<int>(std::ceil(frame.height() * dpr))),
                                        false);
        for (const auto& [picture, at] : pictures) {
            total += picture->bytesAt(at);
        }
        if (total <= budget) {
            return zoom;
        }
    }
    return 1;
}

// Expects the records in ascending order, since a run is found by comparing neighbours. For
// 3,4,7,8,9 the first run spans one step and is written out, the second spans two and is
// shortened: "3,4,7-9".
QString recordRanges(const std::vector<int>& records) {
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

QString overBudgetText(qint64 budget, const std::vector<SkinFindings::LoadedPicture>& pictures) {
    std::vector<int> records;
    QStringList others;
    for (const auto& picture : pictures) {
        // A picture without a positive record number is named by its subject instead.
        if (picture.record > 0) {
            records.push_back(picture.record);
        } else {
            others << picture.subject;
        }
    }
    // The pictures may come in another order, and recordRanges() finds runs only in sorted
    // numbers.
    std::sort(records.begin(), records.end());
    QStringList parts;
    if (!records.empty()) {
        parts << QStringLiteral("record%1 %2 show%3 the red placeholder")
                     .arg(records.size() == 1 ? "" : "s", recordRanges(records),
                          records.size() == 1 ? "s" : "");
    }
    if (!others.isEmpty()) {
        parts << QStringLiteral("%1 show%2 nothing")
                     .arg(others.join(QStringLiteral(" and ")), others.size() == 1 ? "s" : "");
    }
    return QStringLiteral("past the budget of %1 MiB for their decoded size: %2")
        .arg(budget / (1024 * 1024))
        .arg(parts.join(QStringLiteral(", ")));
}

}  // namespace mr
