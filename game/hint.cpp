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
        const int v = field.Cell(q);
        if (StateOf(v) == csOpened) {
            solver.Open(q, ContentOf(v));
        }
    }
    solver.Deduce();

    const std::vector<Deduction>& claims = solver.Deductions();
    const auto safe = std::find_if(claims.begin(), claims.end(), [](const Deduction& d) { return !d.bMine; });
    if (safe != claims.end()) {
        return *safe;
    }
    const auto unflagged = std::find_if(claims.begin(), claims.end(), [&](const Deduction& d) {
        const int v = field.Cell(d.nIndex);
        return !(HoldsMine(v) && StateOf(v) == csFlag);
    });
    if (unflagged != claims.end()) {
        return *unflagged;
    }
    return std::nullopt;
}

} // namespace kov
