#pragma once

#include "hex_shape.h"

#include <QImage>

namespace artgen {

// Draws sprite column nColumn of a sheet at (x, y) the way the game does:
// the mask ORed onto the target, then the picture ANDed. Used to build the
// pictures that show cells and the board previews, so they look exactly as
// the game will show them. target must be Format_RGB32.
void DrawMaskedCell(QImage& target, const QImage& sheet, const kov::BoardGeometry& geometry, int nColumn, int x, int y);

} // namespace artgen
