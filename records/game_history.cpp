/*
 * Hands finished games to the store and turns a failure it returns into a console line and, where
 * due, a message box.
 */
#include "records/game_history.h"

#include <cstdio>
#include <utility>

#include "game/player_texts.h"

namespace kov {

GameHistory::GameHistory(std::string strPath, Prompter& prompter) : m_store(std::move(strPath)), m_prompter(prompter) {}

void GameHistory::OpenAtStart()
{
    if (const std::optional<HistoryFailure> failure = m_store.Open())
        Report(*failure);
}

void GameHistory::GameFinished(const FinishedGame& game)
{
    if (const std::optional<HistoryFailure> failure = m_store.Record(game))
        Report(*failure);
}

void GameHistory::Report(const HistoryFailure& failure)
{
    std::fprintf(stderr, "%s\n", ConsoleLine(failure).c_str());
    const bool bMoved = !failure.strMovedTo.empty();
    // The exchange sets the flag and yields its old value, so the second unwritten failure stops
    // here. A moved history skips it and leaves the flag as it was.
    if (!bMoved && std::exchange(m_bToldNotWritten, true))
        return;
    m_prompter.Ask(PlayerText(failure), kTitleHistory, PromptIcon::Warning, PromptButtons::Ok);
}

} // namespace kov
