#pragma once

#include <string>

#include "game/game_record.h"
#include "game/prompter.h"
#include "records/history_store.h"

namespace kov {

// The history as the running game uses it: the recorder the game flow
// hands each finished game to, and the one that tells the player when the
// history fails. Every failure is one line on stderr; the player hears of
// a history moved aside each time it happens, and of a history that cannot
// be written only once a run, not after every game.
class GameHistory : public GameRecorder {
public:
    GameHistory(std::string strPath, Prompter& prompter);

    // Opens the history at start-up, so that a damaged one is moved aside
    // and told before the first game rather than at its end.
    void OpenAtStart();
    void GameFinished(const FinishedGame& game) override;
    // Shows a failure the statistics window met, under the same rules.
    void Report(const HistoryFailure& failure);

    HistoryStore& Store() { return m_store; }

private:
    HistoryStore m_store;
    Prompter& m_prompter;
    bool m_bToldNotWritten = false;
};

} // namespace kov
