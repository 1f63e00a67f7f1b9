#pragma once
// The contact sheet of a skin (--check-skin DIR --sheet FILE.png): the face in mode 0, in the
// clock and in a game with the hero at each post, every element's rectangle outlined and
// numbered over the dimmed face, and full screen on a 1920 x 1080 screen scaled down, each
// labelled. The frames come from sheet_poses; here they are laid out and painted.

#include "skin/check/sheet_poses.h"
#include "skin/skin_folders.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace mr {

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

// caption goes under the title, for the checker's summary; config: see poseSkin.
ContactSheet drawContactSheet(const SkinFolders& folders, const QString& caption,
                              const IniFile* config = nullptr);

}  // namespace mr
