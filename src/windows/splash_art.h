#pragma once
// The splash window's pictures, drawn by our own code: the banded background, the retail box,
// the Play button with its grey twin, and the donation button.

#include <QColor>
#include <QImage>

namespace mr::splash {

inline constexpr int kWidth = 460;
inline constexpr int kHeight = 420;

// The background's four bands, top to bottom: first row of each and its colour.
struct Band {
    int top;
    QColor colour;
};
inline const Band kBands[] = {
    {0, QColor(8, 41, 82)},
    {52, QColor(24, 82, 148)},
    {220, QColor(255, 255, 255)},
    {380, QColor(8, 41, 82)},
};

inline constexpr int kBoxPictureHeight = 160;
inline constexpr int kButtonWidth = 107;
inline constexpr int kButtonHeight = 30;

QImage backgroundPicture();
// The handheld's retail box, 160 pixels high, on a transparent ground.
QImage boxPicture();
// Dark blue when enabled, grey otherwise.
QImage playButtonPicture(bool enabled);
QImage donationButtonPicture();

}  // namespace mr::splash
