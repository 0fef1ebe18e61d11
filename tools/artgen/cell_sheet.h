#pragma once

#include "hex_shape.h"

#include <QImage>

namespace artgen {

// Sprite columns of a sheet, in the order the game reads them.
inline constexpr int kColumnBlank = 0; // 1 to 6 follow: the counts
inline constexpr int kColumnBlast = 7;
inline constexpr int kColumnMine = 8;
inline constexpr int kColumnCovered = 9;
inline constexpr int kColumnFlag = 10;
inline constexpr int kColumnQuestion = 11;
inline constexpr int kColumnWrongFlag = 12;
inline constexpr int kColumnWall = 13;
inline constexpr int kColumnMask = 14;
inline constexpr int kColumnCount = 15;

// One level's sheet: fifteen sprites side by side, 15w x h at the shape's
// scale, the last one the mask (white inside the shape, black outside).
QImage BuildCellSheet(const kov::BoardGeometry& geometry, const HexShape& shape);

} // namespace artgen
