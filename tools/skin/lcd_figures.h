#pragma once
// The liquid-crystal figures of the default skin as outlines: digits, signs, labels, the hero,
// the items, the obstacles and the miss figures. One outline serves twice: filled dark it is a
// lit figure's picture, filled faint it is the ghost of the unlit segment on the bare LCD.

#include "skin_geometry.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>

namespace mr::skin {

// The dark of a lit segment and the faint trace an unlit one leaves on the glass.
inline constexpr QColor kInk{20, 27, 24, 235};
inline constexpr QColor kGhostInk{20, 27, 24, 12};

// A seven-segment digit 0..9 drawn in the digit cell with its top-left corner at origin.
QPainterPath digitPath(int digit, QPointF origin);

// The outline of an LCD figure record, in face coordinates.
QPainterPath figurePath(const SkinRecord& record);

// Renders a figure record as a transparent picture the size of the face (times scale).
QImage renderFigure(const SkinRecord& record, QColor ink = kInk, int scale = 1);

}  // namespace mr::skin
