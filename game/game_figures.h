#pragma once

#include <optional>
#include <vector>

#include "game/board_geometry.h"
#include "game/game_record.h"

namespace kov {

// The figures of a game from its board as it ends (MineField::Board(), read
// before the next board replaces it) and its presses. 3BV counts each
// opening (a connected group of cells with no mine around them, with the
// safe cells bordering it) once and each safe number bordering no opening
// once. The centre's opening is left out: the game opens it itself, so it
// is no press the player has to make.
GameFigures FiguresOf(const BoardGeometry& geo, const std::vector<int>& board, const std::vector<LoggedPress>& presses);

// 3BV per second of the clock, for a won game only: a lost game's pace
// says nothing of how fast the board was cleared. None at zero time.
std::optional<double> BbbvPerSecond(GameResult result, const GameFigures& figures, std::uint32_t dwTime);
// The 3BV a game solved per press on the board: on a win its whole 3BV, on
// any other end only what it opened, or a lost first click would rate as a
// perfect game. None before any press.
std::optional<double> Ioe(const GameFigures& figures);

} // namespace kov
