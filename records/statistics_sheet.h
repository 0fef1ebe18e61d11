#pragma once

#include <array>
#include <optional>
#include <string>

#include "game/player_texts.h"
#include "records/game_statistics.h"

namespace kov {

// The statistics as the player reads them, in the window and on the
// console alike: one row per figure, one column per level, each cell a
// text. Both show the same words and the same numbers from here.
enum class StatisticRow {
    Played,
    Won,
    Lost,
    TimeOver,
    GaveUp,
    WinRate,
    BestTime,
    AverageWinTime,
    BestBbbvPerSecond,
    BestIoe,
    CurrentStreak,
    LongestStreak,
};
inline constexpr int kStatisticRowCount = 12;

inline constexpr std::array<const char*, kStatisticRowCount> kStatisticLabel{
    kTextPlayed,        kTextWon,          kTextLost,           kTextTimedOut,          kTextGiveUp,
    kTextWinRate,       kTextBestTime,     kTextAverageWinTime, kTextBestBbbvPerSecond, kTextBestIoe,
    kTextCurrentStreak, kTextLongestStreak};

inline constexpr std::array<const char*, kBoardKindCount> kBoardKindName{kTextStandardBoards, kTextNoGuessBoards};

// The cell's text; "-" where there is no figure yet.
std::string StatisticCell(const LevelStatistics& level, StatisticRow row);

// The last game in one line, in the player's language; the text for no
// game yet when there is none.
std::string LastGameLine(const std::optional<GameSummary>& last);

// The whole table of one kind as fixed-width text for the console, level
// names across, figures down; wide characters count as two columns.
std::string StatisticsTable(const GameStatistics& statistics, BoardKind kind);

} // namespace kov
