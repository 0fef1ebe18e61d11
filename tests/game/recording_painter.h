/*
 * Takes the place of the screen in field tests: drawn cells and rest numbers are appended in call
 * order, while begins and finishes are counted.
 */
#pragma once

#include <vector>

#include "game/mine_field.h"

namespace kov::test {

struct DrawnCell {
    int j;
    int k;
    int nColumn;
    bool operator==(const DrawnCell&) const = default;
};

// Keeps every call so that tests can check what was drawn and in which order.
class RecordingPainter : public BoardPainter {
public:
    void BeginBoardScreen(const BoardGeometry&) override { ++m_nBeginCount; }
    void DrawCell(int j, int k, int nColumn) override { m_cells.push_back({j, k, nColumn}); }
    void FinishBoardScreen(int nRestNum, int nMineNum) override
    {
        ++m_nFinishCount;
        m_nFinishRest = nRestNum;
        m_nFinishMines = nMineNum;
        // Lets a test tell cells drawn before the finish from those drawn after it.
        m_nCellsBeforeFinish = static_cast<int>(m_cells.size());
    }
    void DrawRest(int nRestNum, int nMineNum) override { m_rests.push_back({nRestNum, nMineNum}); }

    // Assigning a fresh object resets every field at once. It may also give up reserved capacity,
    // so reserve after clearing.
    void Clear() { *this = RecordingPainter(); }

    std::vector<DrawnCell> m_cells;
    std::vector<std::pair<int, int>> m_rests;
    int m_nBeginCount = 0;
    int m_nFinishCount = 0;
    int m_nFinishRest = 0;
    int m_nFinishMines = 0;
    int m_nCellsBeforeFinish = 0;
};

} // namespace kov::test
