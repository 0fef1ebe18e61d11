#pragma once

#include "hex_shape.h"

#include <QImage>

namespace artgen {

// A whole play screen as the game would compose it, with a game in
// progress on the board (cells opened, flagged, marked, and one blast),
// to judge the artwork the way a player sees it. Not part of the game.
QImage ComposePreview(const QImage& sheet, const kov::BoardGeometry& geometry, const QImage& title, const QImage& logo);

} // namespace artgen
