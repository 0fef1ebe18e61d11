#include "game/hint.h"

#include <algorithm>

namespace kov {

std::optional<Deduction> FindHint(const MineField& field)
{
    const std::vector<int>& board = field.Board();
    if (std::find(board.begin(), board.end(), cvOpenedMine) != board.end()) {
        return std::nullopt;
    }
    // Only the opened counts and the number of mines go in: the player's
    // flags and second marks may be wrong, and a hint built on them could
    // call a mine safe.
    MineSolver solver(field.Geometry());
    solver.Reset(field.Geometry().m_nMineNum);
    for (const int q : solver.InteriorCells()) {
        if (field.Cell(q) >= cvOpened) {
            solver.Open(q, field.Cell(q) - cvOpened);
        }
    }
    solver.Deduce();

    const std::vector<Deduction>& claims = solver.Deductions();
    const auto safe = std::find_if(claims.begin(), claims.end(),
                                   [](const Deduction& d) { return !d.bMine; });
    if (safe != claims.end()) {
        return *safe;
    }
    const auto unflagged = std::find_if(claims.begin(), claims.end(), [&](const Deduction& d) {
        return field.Cell(d.nIndex) != cvFlag + cvMine;
    });
    if (unflagged != claims.end()) {
        return *unflagged;
    }
    return std::nullopt;
}

} // namespace kov
