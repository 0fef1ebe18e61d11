#include "game/board_geometry.h"

#include <cstdlib>

#include "game/always_assert.h"
#include "game/level_table.h"

namespace kov {

namespace {

// Points left of or above the origin must land in negative columns and rows,
// so the division rounds toward minus infinity, not toward zero.
int FloorDiv(int nValue, int nDivisor)
{
    const int nQuotient = nValue / nDivisor;
    return (nValue % nDivisor != 0 && nValue < 0) ? nQuotient - 1 : nQuotient;
}

} // namespace

void BoardGeometry::SetLevel(int nLevel, int nLevelNum)
{
    // The text names the main window's field, as the program has always
    // reported this programming error.
    AssertAlways(nLevel >= 0 && nLevel < nLevelNum, "nLevel >= 0 && nLevel < m_nLevelNum", "kov_main");

    m_nLevel = nLevel;
    m_nRadius = LevelOf(nLevel).nRadius;
    m_nCellWidth = 57 - 8 * nLevel;
    m_nCellHeight = 43 - 6 * nLevel;
    m_nHalfWidth = m_nCellWidth / 2;
    m_nHalfHeight = m_nCellHeight / 2;
    m_nCellStep = m_nCellHeight - 1;
    // The right 191 pixels belong to the side panel and its margins.
    m_nCenterX = (kClientWidth - 191) / 2;
    m_nCenterY = kClientHeight / 2;
    m_nOriginX = m_nCenterX - m_nHalfWidth;
    m_nOriginY = m_nCenterY - m_nHalfHeight;
    m_nCellNum = 3 * m_nRadius * (m_nRadius - 1) + 1;
    // Truncated, never rounded: 61 cells give 12 mines, not 13.
    m_nMineNum = static_cast<int>(m_nCellNum * 0.208);
    m_nBoardWidth = 2 * m_nRadius + 1;
    m_nBoardSize = m_nBoardWidth * m_nBoardWidth;
}

CellKind BoardGeometry::ClassifyCell(int j, int k) const
{
    const int m = std::abs(j);
    const int nTop = m / 2 - m_nRadius;
    const int nBottom = m_nRadius - (m + 1) / 2;
    if (j < -m_nRadius || j > m_nRadius || k < nTop || k > nBottom) {
        return CellKind::Outside;
    }
    if (j == -m_nRadius || j == m_nRadius || k == nTop || k == nBottom) {
        return CellKind::Wall;
    }
    return CellKind::Interior;
}

CellRect BoardGeometry::SpriteRect(int j, int k) const
{
    return {j * m_nCellStep + m_nOriginX, k * m_nCellStep + m_nOriginY + (IsOddColumn(j) ? m_nHalfHeight : 0),
            m_nCellWidth, m_nCellHeight};
}

std::array<int, 6> BoardGeometry::NeighbourOffsets(int j) const
{
    const int W = m_nBoardWidth;
    // Clockwise from upper left. Odd columns sit half a cell lower, so their
    // side neighbours are one row further down than an even column's.
    if (IsOddColumn(j)) {
        return {-1, -W, +1, +W + 1, +W, +W - 1};
    }
    return {-W - 1, -W, -W + 1, +1, +W, -1};
}

bool BoardGeometry::PointToCell(int X, int Y, int& j, int& k) const
{
    const int dx = X - m_nOriginX;
    j = FloorDiv(dx, m_nCellStep);
    const int xIn = dx - j * m_nCellStep;

    const int dy = Y - m_nOriginY - (IsOddColumn(j) ? m_nHalfHeight : 0);
    k = FloorDiv(dy, m_nCellStep);
    const int yIn = dy - k * m_nCellStep;

    bool bResult = true;
    if (xIn < m_nCellWidth - m_nCellHeight) {
        // The left strip of the column box holds the two slanted edges; left
        // of them the point belongs to the neighbouring column.
        const int t = std::abs(yIn - m_nHalfHeight);
        const int e = (2 * t + 1) / 3;
        if (xIn < e) {
            if (!IsOddColumn(j) && yIn < m_nHalfHeight) {
                --k;
            } else if (IsOddColumn(j) && yIn > m_nHalfHeight) {
                ++k;
            }
            --j;
        } else if (xIn == e) {
            bResult = false;
        }
    } else if (yIn == 0) {
        bResult = false;
    }
    if (ClassifyCell(j, k) != CellKind::Interior) {
        bResult = false;
    }
    return bResult;
}

} // namespace kov
