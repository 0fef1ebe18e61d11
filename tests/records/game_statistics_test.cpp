#include <gtest/gtest.h>

#include <vector>

#include "history_games.h"
#include "records/game_statistics.h"

namespace {

using kov::BoardKind;
using kov::GameResult;
using kov::GameSummary;
using kov::test::GameSketch;

GameSummary Summary(const GameSketch& sketch) { return kov::SummaryOf(kov::test::MakeGame(sketch)); }

// The games oldest first, each added to its own level and kind, as the
// history does at each game's end.
kov::GameStatistics Tally(const std::vector<GameSummary>& games)
{
    kov::GameStatistics statistics;
    for (const GameSummary& game : games)
        statistics.At(game.nLevel, game.kind).Add(game);
    return statistics;
}

GameSketch Win(std::uint32_t dwTime, int nBbbv, int nClicks)
{
    return {.nLevel = 1, .result = GameResult::Won, .dwTime = dwTime, .nBbbv = nBbbv, .nClicks = nClicks};
}

GameSketch Ended(GameResult result) { return {.nLevel = 1, .result = result, .dwTime = 30000}; }

TEST(GameStatistics, ScriptedSeriesCountsEveryGameAndKeepsHelpedOnesOutOfBestsAndStreaks)
{
    GameSketch retried = Win(10000, 90, 10);
    retried.bRetry = true;
    GameSketch hinted = Win(5000, 80, 8);
    hinted.bHinted = true;
    const std::vector<GameSummary> games = {
        Summary(Win(50000, 30, 40)),
        Summary(Win(40000, 20, 20)),
        Summary(Win(45000, 36, 45)),
        Summary(Ended(GameResult::Lost)),
        Summary(Win(70000, 35, 50)),
        Summary(retried),
        Summary(hinted),
        Summary(Win(60000, 24, 48)),
        Summary(Ended(GameResult::TimeOver)),
        Summary(Ended(GameResult::GaveUp)),
        Summary(Win(80000, 40, 41)),
        Summary(Win(64000, 32, 64)),
    };
    const kov::LevelStatistics& level = Tally(games).At(1, BoardKind::Standard);

    EXPECT_EQ(level.nPlayed, 12);
    EXPECT_EQ(level.nWon, 9);
    EXPECT_EQ(level.nLost, 1);
    EXPECT_EQ(level.nTimeOver, 1);
    EXPECT_EQ(level.nGaveUp, 1);
    EXPECT_DOUBLE_EQ(level.WinRate().value(), 9.0 / 12.0);
    // The retried 10 s and the hinted 5 s are faster, but not the player's own.
    EXPECT_EQ(level.dwBestTime, 40000u);
    EXPECT_EQ(level.AverageWinTime(), (50000u + 40000u + 45000u + 70000u + 60000u + 80000u + 64000u + 3u) / 7u);
    // 36 / 45 s = 0.8 beats 30/50, 20/40, 35/70, 24/60, 40/80, 32/64; the
    // retry's 9 and the hint's 16 do not count.
    EXPECT_DOUBLE_EQ(level.dBestBbbvPerSecond.value(), 0.8);
    // 20 / 20 = 1.0; the retry's 9.0 does not count.
    EXPECT_DOUBLE_EQ(level.dBestIoe.value(), 1.0);
    // W W W | L | W (retry) (hint) W | T | G | W W: the helped games
    // neither break the second run nor lengthen it.
    EXPECT_EQ(level.nLongestStreak, 3);
    EXPECT_EQ(level.nCurrentStreak, 2);
}

TEST(GameStatistics, EachLevelAndKindCountsOnlyItsOwnGames)
{
    GameSketch noGuess = Win(20000, 10, 10);
    noGuess.kind = BoardKind::NoGuess;
    GameSketch otherLevel = Ended(GameResult::Lost);
    otherLevel.nLevel = 4;
    const std::vector<GameSummary> games = {Summary(Win(30000, 30, 30)), Summary(noGuess), Summary(otherLevel),
                                            Summary(Win(35000, 30, 30))};
    const kov::GameStatistics statistics = Tally(games);

    EXPECT_EQ(statistics.At(1, BoardKind::Standard).nPlayed, 2);
    EXPECT_EQ(statistics.At(1, BoardKind::Standard).nCurrentStreak, 2);
    EXPECT_EQ(statistics.At(1, BoardKind::NoGuess).nPlayed, 1);
    EXPECT_EQ(statistics.At(1, BoardKind::NoGuess).dwBestTime, 20000u);
    EXPECT_EQ(statistics.At(4, BoardKind::Standard).nLost, 1);
    EXPECT_EQ(statistics.At(4, BoardKind::Standard).nCurrentStreak, 0);
    const kov::LevelStatistics& unplayed = statistics.At(0, BoardKind::Standard);
    EXPECT_EQ(unplayed.nPlayed, 0);
    EXPECT_FALSE(unplayed.WinRate());
    EXPECT_FALSE(unplayed.dwBestTime);
    EXPECT_FALSE(unplayed.AverageWinTime());
    EXPECT_FALSE(unplayed.dBestIoe);
}

} // namespace
