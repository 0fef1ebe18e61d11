#pragma once

#include <cstdint>

#include "game/game_record.h"

namespace kov::test {

// A finished game made by hand: the statistics need only its summary, the
// store round-trips the board and the presses too, so both are filled.
struct GameSketch {
    int nLevel = 0;
    BoardKind kind = BoardKind::Standard;
    GameResult result = GameResult::Won;
    std::uint32_t dwTime = 60000;
    int nBbbv = 30;
    int nClicks = 40;
    bool bRetry = false;
    bool bHinted = false;
};

inline FinishedGame MakeGame(const GameSketch& sketch, std::int64_t nEndedAt = 1'800'000'000)
{
    FinishedGame game;
    game.nLevel = sketch.nLevel;
    game.kind = sketch.kind;
    game.result = sketch.result;
    game.dwTime = sketch.dwTime;
    game.nEndedAt = nEndedAt;
    game.mines.assign(91, 0);
    for (std::size_t n = 3; n < game.mines.size(); n += 7)
        game.mines[n] = 1;
    for (int n = 0; n < sketch.nClicks; ++n) {
        game.presses.push_back(LoggedPress{static_cast<std::uint32_t>(n * 997), static_cast<LoggedButton>(n % 3),
                                           static_cast<PressEffect>(n % 4), static_cast<std::int16_t>(n % 11 - 5),
                                           static_cast<std::int16_t>(-(n % 9))});
    }
    game.bRetry = sketch.bRetry;
    game.bHinted = sketch.bHinted;
    // As the flow hands it over: a press can only have chorded with chording on.
    game.bChording = sketch.nClicks > 3;
    game.figures = GameFigures{sketch.nBbbv, sketch.result == GameResult::Won ? sketch.nBbbv : sketch.nBbbv / 2,
                               sketch.nClicks, sketch.nClicks * 3 / 4};
    return game;
}

// FinishedGame has no comparison of its own; the history must give back
// every part of it.
inline bool SameGame(const FinishedGame& a, const FinishedGame& b)
{
    return a.nLevel == b.nLevel && a.kind == b.kind && a.result == b.result && a.dwTime == b.dwTime &&
           a.nEndedAt == b.nEndedAt && a.mines == b.mines && a.presses == b.presses && a.bRetry == b.bRetry &&
           a.bHinted == b.bHinted && a.figures == b.figures && a.bChording == b.bChording;
}

} // namespace kov::test
