#pragma once

#include <cstdint>
#include <vector>

#include "game/board_geometry.h"
#include "game/board_kind.h"
#include "game/game_record.h"

namespace kov {

// The game on the table as the history will keep it: the board laid, then
// every press on it, then how it ended. It outlives its game until the next
// begins, so the board just played can be laid again.
class MoveLog {
public:
    MoveLog();

    // pool is the laid board as MineField::LayBoard took it. The presses
    // of the game before are forgotten, but their room is kept, so that
    // recording a press does not allocate in a game of usual length.
    void Begin(int nLevel, BoardKind kind, const std::vector<int>& pool, bool bRetry, bool bChording);
    void Record(const LoggedPress& press) { m_game.presses.push_back(press); }
    // Counts the figures on the board as it ends and completes the game.
    const FinishedGame& Finish(GameResult result, std::uint32_t dwTime, bool bHinted, const BoardGeometry& geo,
                               const std::vector<int>& board);

    const FinishedGame& Game() const { return m_game; }
    bool HasGame() const { return !m_game.mines.empty(); }

private:
    FinishedGame m_game;
};

// The board of a recorded game in the form MineField::LayBoard takes.
std::vector<int> PoolOf(const FinishedGame& game);

} // namespace kov
