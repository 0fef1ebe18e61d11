#include "game/pool_shuffle.h"

#include <algorithm>
#include <utility>

#include "game/cell_values.h"

namespace kov {

std::vector<int> ShufflePool(Random15& rng, int nPoolSize, int nMineNum)
{
    const int P = nPoolSize;
    std::vector<int> pool(static_cast<std::size_t>(P), 0);
    std::fill_n(pool.begin(), nMineNum, cvMine);
    // Not a fair shuffle: j ranges over the whole pool every time. The
    // boards a seed gives are part of the game, so it stays this way.
    for (int i = 0; i < P; ++i) {
        const int j = rng.Next() * P / 32768;
        std::swap(pool[static_cast<std::size_t>(i)], pool[static_cast<std::size_t>(j)]);
    }
    return pool;
}

} // namespace kov
