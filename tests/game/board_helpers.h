#pragma once

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include "game/board_geometry.h"

// Board facts computed from scratch with cube coordinates, so that the
// tests do not lean on the neighbour table or the row limits under test.
namespace kov::test {

using Cell = std::pair<int, int>; // column j, row k

inline int HexDistance(Cell a, Cell b)
{
    auto cube = [](Cell c) {
        const int x = c.first;
        const int z = c.second - (c.first - (c.first & 1)) / 2;
        return std::make_pair(x, z);
    };
    const auto [xa, za] = cube(a);
    const auto [xb, zb] = cube(b);
    const int dx = xa - xb;
    const int dz = za - zb;
    return std::max({std::abs(dx), std::abs(dz), std::abs(dx + dz)});
}

// Interior cells in the order the board is walked: rows, then columns.
inline std::vector<Cell> InteriorCells(const BoardGeometry& geo)
{
    std::vector<Cell> cells;
    const int N = geo.m_nRadius;
    for (int k = -N; k <= N; ++k) {
        for (int j = -N; j <= N; ++j) {
            if (HexDistance({j, k}, {0, 0}) < N) {
                cells.push_back({j, k});
            }
        }
    }
    return cells;
}

inline std::vector<Cell> NeighboursOf(Cell c, const BoardGeometry& geo)
{
    std::vector<Cell> result;
    for (int dk = -1; dk <= 1; ++dk) {
        for (int dj = -1; dj <= 1; ++dj) {
            const Cell n{c.first + dj, c.second + dk};
            if (n != c && HexDistance(n, c) == 1 && HexDistance(n, {0, 0}) <= geo.m_nRadius) {
                result.push_back(n);
            }
        }
    }
    return result;
}

// Every interior cell nRing steps from the centre. On level 0 ring 4 runs
// along the wall: its six corners have three cells of play around them,
// the rest four.
inline std::set<Cell> Ring(const BoardGeometry& geo, int nRing)
{
    std::set<Cell> cells;
    for (const Cell& c : InteriorCells(geo)) {
        if (HexDistance(c, {0, 0}) == nRing) {
            cells.insert(c);
        }
    }
    return cells;
}

inline std::set<Cell> Rings(const BoardGeometry& geo, std::initializer_list<int> rings)
{
    std::set<Cell> cells;
    for (const int nRing : rings) {
        const std::set<Cell> ring = Ring(geo, nRing);
        cells.insert(ring.begin(), ring.end());
    }
    return cells;
}

// A pool for MineField::LayBoard holding mines exactly at the given cells.
inline std::vector<int> PoolWithMinesAt(const BoardGeometry& geo, const std::set<Cell>& mines)
{
    std::vector<int> pool;
    for (const Cell& c : InteriorCells(geo)) {
        if (HexDistance(c, {0, 0}) > 1) {
            pool.push_back(mines.count(c) != 0 ? 7 : 0);
        }
    }
    return pool;
}

} // namespace kov::test
