#pragma once

#include <algorithm>
#include <vector>

#include "game/board_geometry.h"
#include "game/mine_field.h"

namespace kov::bench {

// A level 5 pool whose only mines form the ring two steps from the centre:
// starting the game opens just the central seven, and a later click far
// out floods every cell outside the ring, 900 of the 919.
inline std::vector<int> RingPool(const BoardGeometry& geo)
{
    const int nCentre = geo.CenterIndex();
    std::vector<int> central{nCentre};
    for (const int d : geo.NeighbourOffsets(0)) {
        central.push_back(nCentre + d);
    }
    std::vector<int> ring;
    for (const int q : central) {
        for (const int d : geo.NeighbourOffsets(geo.ColumnOf(q))) {
            if (std::find(central.begin(), central.end(), q + d) == central.end()) {
                ring.push_back(q + d);
            }
        }
    }
    std::vector<int> pool;
    const int N = geo.m_nRadius;
    for (int k = -N; k <= N; ++k) {
        for (int j = -N; j <= N; ++j) {
            const int q = geo.Index(j, k);
            if (geo.ClassifyCell(j, k) == CellKind::Interior &&
                std::find(central.begin(), central.end(), q) == central.end()) {
                pool.push_back(std::find(ring.begin(), ring.end(), q) != ring.end() ? cvMine : 0);
            }
        }
    }
    return pool;
}

} // namespace kov::bench
