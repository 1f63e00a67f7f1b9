#pragma once
// The contact sheet of a skin (--check-skin DIR --sheet FILE.png): the face in mode 0, in the
// clock and in a game with the hero at each post, every element's rectangle outlined and
// numbered over the dimmed face, and full screen on a 1920 x 1080 screen scaled down, each
// labelled. The frames come from the real device driven on a virtual clock at a fixed time.

#include "skin/skin_folders.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace mr {

// The local time the clock frames show: 10:08 in the morning, 21 June.
inline constexpr int kSheetHour = 10;
inline constexpr int kSheetMinute = 8;

struct ContactSheet {
    QImage image;
    // Where each labelled frame lies on the sheet, and how many sheet pixels one face pixel
    // takes there.
    struct Frame {
        QString label;
        QRect rect;
        double scale = 1.0;
    };
    QList<Frame> frames;
};

// caption goes under the title, for the checker's summary.
ContactSheet drawContactSheet(const SkinFolders& folders, const QString& caption);

}  // namespace mr
