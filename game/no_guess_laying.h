#pragma once

#include <vector>

#include "game/board_geometry.h"
#include "game/random15.h"

namespace kov {

struct NoGuessOutcome {
    // False only when every draw allowed ran into a position no move of
    // mines among the covered cells can mend; the pool is then a board
    // like any other and must not be offered as a fair one.
    bool bNoGuess = false;
    int nDraws = 0;
    // Mines moved to mend the draws, all draws together.
    int nMoves = 0;
};

// Draws allowed before DrawNoGuessPool gives up.
inline constexpr int kNoGuessDrawLimit = 16;

// Fills pool (as MineField::LayBoard takes it) with a board the solver
// clears from the centre opening. Each draw is the ordinary shuffle; where
// the solver gets stuck, mines are moved between the cells around one
// stuck number and covered cells away from the opened region until that
// number settles its cells, and solving goes on. The generator is the
// only source of chance, so the same state and level give the same board.
NoGuessOutcome DrawNoGuessPool(const BoardGeometry& geo, Random15& rng, std::vector<int>& pool);

} // namespace kov
