#pragma once

#include "hex_shape.h"
#include "symbols.h"

#include <QImage>

namespace artgen {

// Hand-set pixel pictures of the symbols for the small cells, where
// antialiased shapes would blur into smudges. Returns a null image when the
// level has no hand-set glyph for the symbol.
QImage PixelGlyphLayer(const kov::BoardGeometry& geometry, Symbol symbol, int nCount);

} // namespace artgen
