#pragma once

#include "hex_shape.h"

#include <QImage>
#include <QPainter>

namespace artgen {

enum class Symbol { None, Count, Flag, Question, Mine, BlastMine, WrongFlag };

// The symbol of a cell picture as a transparent layer of the sprite's size,
// drawn from vector shapes with supersampling, or from the hand-set pixel
// glyphs where the cell is too small for smooth shapes to stay sharp.
// nCount is used by Symbol::Count only (1 to 6). Drawn nScale times larger,
// where the hand-set glyphs are no longer needed.
QImage RenderSymbolLayer(const kov::BoardGeometry& geometry, Symbol symbol, int nCount, int nScale);

// The vector symbol itself, centred on the painter's origin; one unit is
// half the height of a cell's body. Also used for the program icon.
void PaintSymbol(QPainter& painter, Symbol symbol, int nCount);

} // namespace artgen
