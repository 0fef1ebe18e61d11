#pragma once

#include "game/mine_field.h"
#include "game/mine_solver.h"

namespace kov::test {

// True when a fresh solver, told only what a player sees, clears the board
// from the opening every game starts with, at the centre.
inline bool SolverClearsFromCentre(const MineField& field)
{
    const BoardGeometry& geo = field.Geometry();
    MineSolver solver(geo);
    solver.Reset(geo.m_nMineNum);
    solver.Open(geo.CenterIndex(), ContentOf(field.Cell(geo.CenterIndex())));
    solver.PlayOut(field.Board());
    return solver.IsCleared();
}

} // namespace kov::test
