/*
 * Adds games one by one to running totals, kept in a flat array with one slot per level and kind.
 * Averages and rates are worked out from those totals when asked for, so no list of games is
 * needed.
 */
#include "records/game_statistics.h"

#include <algorithm>

#include "game/game_figures.h"

namespace kov {

namespace {

std::size_t SlotOf(int nLevel, BoardKind kind)
{
    // The kinds of a level lie side by side: level 2 with kind value 1 is slot 2 * 2 + 1 = 5.
    return static_cast<std::size_t>(nLevel * kBoardKindCount + static_cast<int>(kind));
}

template <typename T>
void KeepBest(std::optional<T>& best, std::optional<T> value, bool bLower)
{
    // An empty value never replaces a best, and a tie keeps the old one.
    if (value && (!best || (bLower ? *value < *best : *value > *best)))
        best = value;
}

} // namespace

std::optional<double> LevelStatistics::WinRate() const
{
    if (nPlayed == 0)
        return std::nullopt;
    return static_cast<double>(nWon) / nPlayed;
}

std::optional<std::uint32_t> LevelStatistics::AverageWinTime() const
{
    if (nFairWins == 0)
        return std::nullopt;
    // Adding half the divisor rounds to nearest: a sum of 11 over 4 wins gives (11 + 2) / 4 = 3,
    // not 2.
    return static_cast<std::uint32_t>((nFairWinTimeSum + static_cast<std::uint64_t>(nFairWins) / 2) /
                                      static_cast<std::uint64_t>(nFairWins));
}

void LevelStatistics::Add(const GameSummary& game)
{
    ++nPlayed;
    switch (game.result) {
    case GameResult::Won:
        ++nWon;
        break;
    case GameResult::Lost:
        ++nLost;
        break;
    case GameResult::TimeOver:
        ++nTimeOver;
        break;
    case GameResult::GaveUp:
        ++nGaveUp;
        break;
    }
    // Must come before the streak is touched, so that a retried or hinted loss does not reset it.
    if (game.bRetry || game.bHinted)
        return;
    if (game.result != GameResult::Won) {
        nCurrentStreak = 0;
        return;
    }
    nLongestStreak = std::max(nLongestStreak, ++nCurrentStreak);
    ++nFairWins;
    nFairWinTimeSum += game.dwTime;
    KeepBest(dwBestTime, std::optional(game.dwTime), true);
    KeepBest(dBestBbbvPerSecond, BbbvPerSecond(game.result, game.figures, game.dwTime), false);
    KeepBest(dBestIoe, Ioe(game.figures), false);
}

const LevelStatistics& GameStatistics::At(int nLevel, BoardKind kind) const { return m_levels[SlotOf(nLevel, kind)]; }

LevelStatistics& GameStatistics::At(int nLevel, BoardKind kind) { return m_levels[SlotOf(nLevel, kind)]; }

} // namespace kov
