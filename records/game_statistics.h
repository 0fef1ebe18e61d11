#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "game/level_table.h"
#include "records/game_summary.h"

namespace kov {

inline constexpr int kBoardKindCount = 2;

// One level and kind. Every game counts in the totals; the best figures,
// the average winning time and the streaks count only games the player
// won on their own: a retried board was known, a hinted one was helped.
// Those games neither extend a streak nor break one.
struct LevelStatistics {
    int nPlayed = 0;
    int nWon = 0;
    int nLost = 0;
    int nTimeOver = 0;
    int nGaveUp = 0;
    std::optional<std::uint32_t> dwBestTime;
    std::optional<double> dBestBbbvPerSecond;
    std::optional<double> dBestIoe;
    int nCurrentStreak = 0;
    int nLongestStreak = 0;
    int nFairWins = 0;
    std::uint64_t nFairWinTimeSum = 0;

    // 0 to 1; none before the first game.
    std::optional<double> WinRate() const;
    std::optional<std::uint32_t> AverageWinTime() const;
    void Add(const GameSummary& game);
};

// Every level and kind, as the history keeps them.
class GameStatistics {
public:
    const LevelStatistics& At(int nLevel, BoardKind kind) const;
    LevelStatistics& At(int nLevel, BoardKind kind);

private:
    std::array<LevelStatistics, kLevelCount * kBoardKindCount> m_levels{};
};

} // namespace kov
