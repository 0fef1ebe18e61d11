#pragma once

#include "hex_shape.h"

#include <QImage>

namespace artgen {

inline constexpr int kTitleWidth = 178;
inline constexpr int kTitleHeight = 76;
inline constexpr int kLogoWidth = 179;
inline constexpr int kLogoHeight = 16;

// The panel's title: the game's name over a short row of board cells,
// drawn from the given level's sheet so that it shows the real cells. The
// sheet and the picture are nScale times the sizes the panel lays out.
QImage BuildTitle(const QImage& sheet, const kov::BoardGeometry& geometry, int nScale);

// The credit line at the foot of the panel, led by one small cell.
QImage BuildLogo(const QImage& sheet, const kov::BoardGeometry& geometry, int nScale);

} // namespace artgen
