#pragma once

#include <array>

namespace kov {

enum class CellKind { Outside, Wall, Interior };

struct CellRect {
    int nLeft;
    int nTop;
    int nWidth;
    int nHeight;
};

// Geometry of the current level: everything SetLevel derives from the
// radius and the fixed client size. Plain fields with the game's own names.
struct BoardGeometry {
    int m_nLevel = 0;
    int m_nRadius = 0;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    int m_nHalfWidth = 0;
    int m_nHalfHeight = 0;
    int m_nCellStep = 0;
    int m_nCenterX = 0;
    int m_nCenterY = 0;
    int m_nOriginX = 0;
    int m_nOriginY = 0;
    int m_nCellNum = 0;
    int m_nMineNum = 0;
    int m_nBoardWidth = 0;
    int m_nBoardSize = 0;

    // Precondition 0 <= nLevel < nLevelNum (asserted).
    void SetLevel(int nLevel, int nLevelNum);

    CellKind ClassifyCell(int j, int k) const;
    CellRect SpriteRect(int j, int k) const;
    int Index(int j, int k) const { return (j + m_nRadius) + (k + m_nRadius) * m_nBoardWidth; }
    int ColumnOf(int nIndex) const { return nIndex % m_nBoardWidth - m_nRadius; }
    int RowOf(int nIndex) const { return nIndex / m_nBoardWidth - m_nRadius; }
    int CenterIndex() const { return m_nRadius + m_nRadius * m_nBoardWidth; }
    // Board-index offsets of the six neighbours, clockwise from upper left,
    // for a cell in column j (negative odd columns are odd).
    std::array<int, 6> NeighbourOffsets(int j) const;
    // True when (X, Y) lies inside an interior cell and on no edge; j and k
    // are written in every case.
    bool PointToCell(int X, int Y, int& j, int& k) const;
};

inline bool IsOddColumn(int j) { return (j & 1) != 0; }

} // namespace kov
