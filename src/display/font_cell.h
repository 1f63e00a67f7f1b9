#pragma once
// Fonts given by the height of their character cell (ascent + descent), as the skin's texts are
// measured, rather than by the height of their letters, which is what Qt's pixel size sets.

#include <QFont>
#include <QString>

namespace mr {

// The family at the largest pixel size whose cell is no taller than `cell` pixels.
QFont fontWithCellHeight(const QString& family, int cell);

}  // namespace mr
