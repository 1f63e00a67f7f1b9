#pragma once
// The arithmetic of the window's presentation: centring, the face's offsets on the screen, the
// logo's corner, and the bounds that keep sizes and places from a skin usable.

#include "core/lcd/lcd_model.h"

#include <QPoint>
#include <QSize>
#include <QString>

namespace mr {

// (screen - window) div 2 in each direction, rounded toward zero.
QPoint centredTopLeft(QSize screen, QSize window);

// A game offset as the skin writes it: an integer other than 0 is the offset itself; "Center",
// 0 and any other text centre the face, (screen - client) / 2 rounded toward zero.
int gameOffset(const QString& text, int screen, int client);

// Where the logo stands for a LogoPosition: 0 top left, 1 top right, 2 bottom left, 3 bottom
// right; any other value leaves it at current.
QPoint logoTopLeft(int position, QSize client, QSize logo, QPoint current);

// Window client sizes are kept within these bounds, whatever the skin asks for.
inline constexpr int kMinClientSide = 32;
inline constexpr int kMaxClientSide = 8192;
QSize usableClientSize(int width, int height);

// Element places and sizes from the skin are kept within +-kMaxPlace (sizes within 0..kMaxPlace),
// so that no sum of a place, a size and an offset can overflow.
inline constexpr int kMaxPlace = 1 << 20;
Rect skinRect(int left, int top, int width, int height, QPoint offset);

}  // namespace mr
