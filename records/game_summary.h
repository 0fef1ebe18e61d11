#pragma once

#include <cstdint>

#include "game/game_record.h"

namespace kov {

// One finished game as the statistics see it: its figures without the board
// and the presses, so that a history of many thousand games reads quickly.
struct GameSummary {
    std::int64_t nId = 0; // the history's own number, in the order the games ended
    int nLevel = 0;
    BoardKind kind = BoardKind::Standard;
    GameResult result = GameResult::Lost;
    std::uint32_t dwTime = 0;
    std::int64_t nEndedAt = 0;
    GameFigures figures;
    bool bRetry = false;
    bool bHinted = false;

    bool operator==(const GameSummary&) const = default;
};

GameSummary SummaryOf(const FinishedGame& game);

} // namespace kov
