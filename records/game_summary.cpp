#include "records/game_summary.h"

namespace kov {

GameSummary SummaryOf(const FinishedGame& game)
{
    return GameSummary{0,           game.nLevel, game.kind, game.result, game.dwTime, game.nEndedAt, game.figures,
                       game.bRetry, game.bHinted};
}

} // namespace kov
