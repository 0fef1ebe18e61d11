#pragma once

#include <vector>

#include "game/random15.h"

namespace kov {

// The pool every board is laid from: nMineNum mines (cvMine) among
// nPoolSize entries, shuffled by the program's generator. Both layings
// start here, so a seed means the same first draw with either.
std::vector<int> ShufflePool(Random15& rng, int nPoolSize, int nMineNum);

} // namespace kov
