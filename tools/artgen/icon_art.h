#pragma once

#include <QImage>
#include <QString>

#include <array>

namespace artgen {

// The sizes of the desktop's hicolor theme the game ships.
inline constexpr std::array<int, 7> kIconSizes{16, 24, 32, 48, 64, 128, 256};

// The program icon at nSize x nSize: a raised hex cell with a mine, on
// transparency. Each size is drawn for its own pixel grid, with the hex's
// flat edges on pixel boundaries and, below 32 pixels, a mine set pixel by
// pixel, so that no size is a scaled blur of another.
QImage BuildIcon(int nSize);

// Where the icon of nSize lies under the data folder, as the hicolor theme
// names it.
QString IconPath(int nSize);

// Empty when the icon is sound: the right size, and its hex's top edge a
// crisp line, fully opaque, with full transparency right above it.
QString CheckIcon(const QImage& icon, int nSize);

} // namespace artgen
