#pragma once

#include <optional>

#include "game/mine_field.h"
#include "game/mine_solver.h"

namespace kov {

// One cell the solver proves from what the player sees: a covered cell
// that is safe to open, or failing that a mine the player has not flagged.
// Nothing when no such proof exists or the game is already lost.
std::optional<Deduction> FindHint(const MineField& field);

} // namespace kov
