/*
 * Turns the statistics into text and lays it out for reading. StatisticCell decides how each
 * figure is written, and StatisticsTable calls it for every row and level, padding the cells by
 * screen columns instead of bytes so that translated labels line up. LastGameLine builds its line
 * apart from the table but shares the board names and the Decimal helper with it.
 */
#include "records/statistics_sheet.h"

#include <cstdio>

#include "game/clock_text.h"
#include "game/game_figures.h"
#include "game/level_table.h"
#include "game/player_texts.h"
#include "game/text_translation.h"

namespace kov {

namespace {

// Indexed by the numeric value of GameResult, so the order must match the enum, as with kResultKey
// in the JSON.
constexpr std::array<const char*, 4> kResultName{kTextCleared, kTextGameOver, kTextTimeOver, kTextGiveUp};

// pszFormat must take exactly one double: 0.456 with "%.2f" gives 0.46. A text longer than 31
// characters would be cut by snprintf.
std::string Decimal(std::optional<double> value, const char* pszFormat)
{
    if (!value)
        return "-";
    char szText[32];
    std::snprintf(szText, sizeof szText, pszFormat, *value);
    return szText;
}

// Only an absent time gives the dash; a stored 0 still goes to FormatClock.
std::string Clock(std::optional<std::uint32_t> dwTime) { return dwTime ? FormatClock(*dwTime) : "-"; }

// Columns a terminal gives the text: two for the wide East Asian letters
// the labels are written in, one for the rest.
std::size_t ShownWidth(const std::string& strText)
{
    std::size_t nWidth = 0;
    for (std::size_t i = 0; i < strText.size();) {
        const auto c = static_cast<unsigned char>(strText[i]);
        // The first byte of a UTF-8 character tells its length, and the loop then steps over the
        // rest. A two-byte é counts as one column, a three-byte kanji as two. The text must be
        // valid UTF-8, because a stray continuation byte would be taken for the start of a
        // two-byte character.
        const std::size_t nBytes = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        nWidth += nBytes >= 3 ? 2 : 1;
        i += nBytes;
    }
    return nWidth;
}

std::string Padded(const std::string& strText, std::size_t nWidth, bool bRight)
{
    // Compared before subtracting because the widths are unsigned: 11 - 12 would wrap to a huge
    // count. A text wider than the column comes back whole, without padding.
    const std::string strPad(nWidth > ShownWidth(strText) ? nWidth - ShownWidth(strText) : 0, ' ');
    return bRight ? strPad + strText : strText + strPad;
}

} // namespace

std::string StatisticCell(const LevelStatistics& level, StatisticRow row)
{
    // With no default label, a compiler can warn when a new row has no case; the return at the end
    // serves values outside the enum.
    switch (row) {
    case StatisticRow::Played:
        return std::to_string(level.nPlayed);
    case StatisticRow::Won:
        return std::to_string(level.nWon);
    case StatisticRow::Lost:
        return std::to_string(level.nLost);
    case StatisticRow::TimeOver:
        return std::to_string(level.nTimeOver);
    case StatisticRow::GaveUp:
        return std::to_string(level.nGaveUp);
    case StatisticRow::WinRate:
        // The rate is a fraction, so 0.375 becomes "37.5 %".
        return level.WinRate() ? Decimal(*level.WinRate() * 100.0, "%.1f %%") : "-";
    case StatisticRow::BestTime:
        return Clock(level.dwBestTime);
    case StatisticRow::AverageWinTime:
        return Clock(level.AverageWinTime());
    case StatisticRow::BestBbbvPerSecond:
        return Decimal(level.dBestBbbvPerSecond, "%.2f");
    case StatisticRow::BestIoe:
        return Decimal(level.dBestIoe, "%.2f");
    case StatisticRow::CurrentStreak:
        return std::to_string(level.nCurrentStreak);
    case StatisticRow::LongestStreak:
        return std::to_string(level.nLongestStreak);
    }
    return "-";
}

std::string LastGameLine(const std::optional<GameSummary>& last)
{
    if (!last)
        return Translated(kTextNoGamePlayed);
    const GameFigures& figures = last->figures;
    // The pairs read as part over whole: 3BV solved over the board's 3BV, then effective clicks
    // over all clicks.
    std::string strLine = Translated(kTextLastGame) + ": " + LevelOf(last->nLevel).pszName + " (" +
                          Translated(kBoardKindName[static_cast<std::size_t>(last->kind)]) + ")  " +
                          Translated(kResultName[static_cast<std::size_t>(last->result)]) + "  " +
                          FormatClock(last->dwTime) + "  3BV " + std::to_string(figures.nBbbvSolved) + "/" +
                          std::to_string(figures.nBbbv) + "  " + Translated(kTextClicks) + " " +
                          std::to_string(figures.nEffectiveClicks) + "/" + std::to_string(figures.nClicks) + "  IOE " +
                          Decimal(Ioe(figures), "%.2f");
    // Speed is added for a won game only; other results leave it out instead of showing a dash.
    if (last->result == GameResult::Won)
        strLine += "  3BV/s " + Decimal(BbbvPerSecond(last->result, figures, last->dwTime), "%.2f");
    if (last->bRetry)
        strLine += "  " + Translated(kTextRetryOfSameBoard);
    if (last->bHinted)
        strLine += "  " + Translated(kTextHinted);
    return strLine;
}

std::string StatisticsTable(const GameStatistics& statistics, BoardKind kind)
{
    // The widest label depends on the player's language, so the column is measured on each call.
    std::size_t nLabelWidth = 0;
    for (const char* pszLabel : kStatisticLabel)
        nLabelWidth = std::max(nLabelWidth, ShownWidth(Translated(pszLabel)));
    constexpr std::size_t kCellWidth = 11;
    // The blanks stand over the label column. Each level then takes 12 columns, a space and 11
    // right-aligned, so with labels 14 wide the first level ends at column 26.
    std::string strTable =
        Translated(kBoardKindName[static_cast<std::size_t>(kind)]) + "\n" + std::string(nLabelWidth, ' ');
    for (const LevelFacts& level : kLevels)
        strTable.append(" ").append(Padded(level.pszName, kCellWidth, true));
    strTable += "\n";
    // The row number serves both as index into kStatisticLabel and as StatisticRow value, so the
    // two lists must keep the same order.
    for (int nRow = 0; nRow < kStatisticRowCount; ++nRow) {
        strTable += Padded(Translated(kStatisticLabel[static_cast<std::size_t>(nRow)]), nLabelWidth, false);
        for (int nLevel = 0; nLevel < kLevelCount; ++nLevel)
            strTable.append(" ").append(
                Padded(StatisticCell(statistics.At(nLevel, kind), static_cast<StatisticRow>(nRow)), kCellWidth, true));
        strTable += "\n";
    }
    return strTable;
}

} // namespace kov
