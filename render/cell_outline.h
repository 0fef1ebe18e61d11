#pragma once

#include <QPolygon>

#include "game/board_geometry.h"

namespace kov {

// The six corners of cell (j, k) in the play screen's logical pixels, on the
// same edges that PointToCell treats as belonging to no cell.
QPolygon CellOutline(const BoardGeometry& geometry, int j, int k);

} // namespace kov
