/*
 * Gathers one game in a single reused record: Begin resets it, the presses are appended as they
 * come, and Finish adds the ending. PoolOf turns a recorded game's mines back into a pool that can
 * be laid.
 */
#include "game/move_log.h"

#include <chrono>

#include "game/game_figures.h"
#include "game/mine_field.h"

namespace kov {

namespace {

// More presses than most games of the largest level take.
constexpr std::size_t kPressRoom = 4096;

} // namespace

MoveLog::MoveLog() { m_game.presses.reserve(kPressRoom); }

void MoveLog::Begin(int nLevel, BoardKind kind, const std::vector<int>& pool, bool bRetry, bool bChording)
{
    m_game.nLevel = nLevel;
    m_game.kind = kind;
    // Holds only until Finish sets the real result.
    m_game.result = GameResult::Lost;
    m_game.dwTime = 0;
    m_game.nEndedAt = 0;
    m_game.mines.resize(pool.size());
    for (std::size_t i = 0; i < pool.size(); ++i) {
        m_game.mines[i] = pool[i] == cvMine ? 1 : 0;
    }
    m_game.presses.clear();
    m_game.bRetry = bRetry;
    m_game.bHinted = false;
    m_game.figures = {};
    m_game.bChording = bChording;
}

const FinishedGame& MoveLog::Finish(GameResult result, std::uint32_t dwTime, bool bHinted, const BoardGeometry& geo,
                                    const std::vector<int>& board)
{
    m_game.result = result;
    m_game.dwTime = dwTime;
    m_game.nEndedAt =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    m_game.bHinted = bHinted;
    // Counted from the logged presses, so the last press must be recorded before Finish is called.
    m_game.figures = FiguresOf(geo, board, m_game.presses);
    // Refers to the log's own record, which the next Begin overwrites.
    return m_game;
}

std::vector<int> PoolOf(const FinishedGame& game)
{
    std::vector<int> pool(game.mines.size(), 0);
    for (std::size_t i = 0; i < pool.size(); ++i) {
        pool[i] = game.mines[i] != 0 ? cvMine : 0;
    }
    return pool;
}

} // namespace kov
