#pragma once
// The memory a skin's decoded pictures may take, all of them together, and the zoom that keeps
// the face within it. A skin is outside input: without a bound, 84 pictures each under the
// limit of one picture would still ask for tens of gigabytes. A picture past the budget is not
// decoded; its element shows the red placeholder.

#include "core/lcd/lcd_model.h"
#include "skin/skin_findings.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace mr {

// 1 GiB: four times the largest face the window can show (8192 x 8192 pixels at four bytes a
// pixel), so that the largest face, a backdrop for an 8K screen and full-face overlays all
// fit, while real skins need a few megabytes; what is left of the machine's memory stays the
// system's.
inline constexpr qint64 kPictureBudget = qint64{1} << 30;

// Four bytes a pixel; twice that for a bitmap, whose see-through copy may be made beside it.
qint64 decodedBytes(QSize size, bool bitmap);

// What the model's pictures hold decoded now, each picture once (several elements may share
// one), leaving out the picture of `leaving` unless another element shares it too, and the
// placeholder, which the run holds anyway.
qint64 heldPictureBytes(const LcdModel& lcd, std::optional<El> leaving = std::nullopt);

// The largest zoom up to highest at which the face stays within the budget: each picture as
// drawn at that zoom (the variant its scale picks, or the picture itself) and the frame the
// window paints (frameAt(zoom), in logical pixels) twice over, its back buffer and the screen's
// copy. Zoom 1 is always allowed.
int largestZoomWithin(const LcdModel& lcd, int highest,
                      const std::function<QSize(int zoom)>& frameAt, double devicePixelRatio,
                      qint64 budget = kPictureBudget);

// "3,4" or "43-52": record numbers with runs of three or more written as their ends.
QString recordRanges(const std::vector<int>& records);

// What the pictures past the budget give: "records 5-84 show the red placeholder" (in the
// order of the records) and the backdrop or logo (by its subject) that shows nothing.
QString overBudgetText(qint64 budget, const std::vector<SkinFindings::LoadedPicture>& pictures);

}  // namespace mr
