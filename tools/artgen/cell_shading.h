#pragma once

#include "hex_shape.h"

#include <QImage>

namespace artgen {

enum class CellFace {
    Raised, // covered: a button standing out of the board
    Sunk,   // opened: a flat, lighter hollow
    Blast,  // the opened mine that lost the game
    Stone,  // the wall ring
};

// The face of one cell picture before any symbol: the body shaded with
// supersampling, the outline in the shared outline colour, every pixel
// outside the shape pure white. Drawn at the shape's scale.
QImage ShadeCellFace(const kov::BoardGeometry& geometry, const HexShape& shape, CellFace face);

} // namespace artgen
