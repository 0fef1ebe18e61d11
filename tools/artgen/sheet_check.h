#pragma once

#include "hex_shape.h"

#include <QImage>

#include <string>
#include <vector>

namespace artgen {

// Checks a cell sheet as the game will use it: its size, a mask of pure
// black and white that is exactly the shape, pure white outside the shape
// in every picture, and, with the cells placed as on the real board, that
// every point the game gives to a cell is drawn by that cell, that no cell
// draws over a point of another cell, and that no edge point is left
// undrawn. Returns one line per fault; empty when the sheet is sound.
std::vector<std::string> CheckCellSheet(const QImage& sheet, const kov::BoardGeometry& geometry, const HexShape& shape);

} // namespace artgen
