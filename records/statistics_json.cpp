/*
 * Builds the JSON text by joining strings. Number and Quoted make values, Field puts a key before
 * a value, and Object wraps fields in braces; StatisticsJson then lays out the level objects and
 * the last game. Quoted and Field escape nothing, so what they put between quotes must be plain
 * constants without quotes or backslashes, as the keys here are.
 */
#include "records/statistics_json.h"

#include <array>
#include <charconv>
#include <span>

#include "game/game_figures.h"

namespace kov {

namespace {

// Indexed by the numeric value of BoardKind, so the order must follow the enum. A kind added
// without a key here would leave a null pointer at the end, not a build error.
constexpr std::array<const char*, kBoardKindCount> kKindKey{"standard", "no_guess"};
// Indexed by the numeric value of GameResult and bound to its order in the same way.
constexpr std::array<const char*, 4> kResultKey{"won", "lost", "time_over", "gave_up"};

std::string Number(std::optional<double> value)
{
    if (!value)
        return "null";
    // The shortest text that reads back as the same double.
    char szText[32];
    // The longest text in this form, such as -2.2250738585072014e-308, takes 24 characters, so 32
    // are enough. to_chars ignores the locale, which keeps the decimal mark the point that JSON
    // requires.
    const std::to_chars_result end = std::to_chars(szText, szText + sizeof szText, *value);
    // to_chars writes no terminating null; the end pointer alone tells where the text stops.
    return std::string(szText, end.ptr);
}

// Only an absent value becomes null; a stored 0 is written as 0.
std::string Number(std::optional<std::uint32_t> value) { return value ? std::to_string(*value) : "null"; }

std::string Field(const char* pszKey, const std::string& strValue)
{
    return std::string("\"") + pszKey + "\": " + strValue;
}

std::string Quoted(const char* pszText) { return std::string("\"") + pszText + "\""; }

std::string Object(std::span<const std::string> fields)
{
    std::string strObject = "{";
    // The size is 1 while the string holds just the opening brace, so the first field gets no
    // comma before it.
    for (const std::string& strField : fields)
        strObject.append(strObject.size() > 1 ? ", " : "").append(strField);
    return strObject.append("}");
}

std::string LevelObject(int nLevel, BoardKind kind, const LevelStatistics& level)
{
    // The order here is the order in the output. The counts are always numbers, while the values
    // passed through Number may be null. The level is written as memory counts it, from 0.
    const std::string fields[] = {Field("level", std::to_string(nLevel)),
                                  Field("kind", Quoted(kKindKey[static_cast<std::size_t>(kind)])),
                                  Field("played", std::to_string(level.nPlayed)),
                                  Field("won", std::to_string(level.nWon)),
                                  Field("lost", std::to_string(level.nLost)),
                                  Field("time_over", std::to_string(level.nTimeOver)),
                                  Field("gave_up", std::to_string(level.nGaveUp)),
                                  Field("win_rate", Number(level.WinRate())),
                                  Field("best_time_ms", Number(level.dwBestTime)),
                                  Field("average_win_time_ms", Number(level.AverageWinTime())),
                                  Field("current_streak", std::to_string(level.nCurrentStreak)),
                                  Field("longest_streak", std::to_string(level.nLongestStreak)),
                                  Field("best_3bv_per_s", Number(level.dBestBbbvPerSecond)),
                                  Field("best_ioe", Number(level.dBestIoe))};
    return Object(fields);
}

std::string LastGameObject(const GameSummary& game)
{
    const GameFigures& figures = game.figures;
    const std::string fields[] = {Field("level", std::to_string(game.nLevel)),
                                  Field("kind", Quoted(kKindKey[static_cast<std::size_t>(game.kind)])),
                                  Field("result", Quoted(kResultKey[static_cast<std::size_t>(game.result)])),
                                  Field("time_ms", std::to_string(game.dwTime)),
                                  Field("bbbv", std::to_string(figures.nBbbv)),
                                  Field("bbbv_solved", std::to_string(figures.nBbbvSolved)),
                                  Field("clicks", std::to_string(figures.nClicks)),
                                  Field("effective_clicks", std::to_string(figures.nEffectiveClicks)),
                                  Field("ioe", Number(Ioe(figures))),
                                  Field("retry", game.bRetry ? "true" : "false"),
                                  Field("hinted", game.bHinted ? "true" : "false")};
    return Object(fields);
}

} // namespace

std::string StatisticsJson(const GameStatistics& statistics, const std::optional<GameSummary>& last)
{
    std::string strJson = "{\"levels\": [";
    for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
        for (const BoardKind kind : {BoardKind::Standard, BoardKind::NoGuess}) {
            // The comma goes before each object except the first, because JSON allows none after
            // the last.
            strJson += (nLevel == 0 && kind == BoardKind::Standard) ? "\n  " : ",\n  ";
            strJson += LevelObject(nLevel, kind, statistics.At(nLevel, kind));
        }
    }
    // The outer object is closed by hand here, since the level list inside it is spread over
    // lines.
    return strJson + "\n],\n" + Field("last_game", last ? LastGameObject(*last) : "null") + "}\n";
}

} // namespace kov
