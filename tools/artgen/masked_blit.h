#pragma once

#include <QImage>

namespace artgen {

// Draws sprite column nColumn of a sheet at (x, y) the way the game does:
// the mask ORed onto the target, then the picture ANDed. Used to build the
// pictures that show cells and the board previews, so they look exactly as
// the game will show them. The cell's size is the sheet's: one fifteenth of
// its width, all of its height. target must be Format_RGB32.
void DrawMaskedCell(QImage& target, const QImage& sheet, int nColumn, int x, int y);

} // namespace artgen
