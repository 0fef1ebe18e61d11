#pragma once

#include <cstdint>
#include <vector>

#include "game/board_kind.h"

namespace kov {

// A finished game as data: enough to lay its board again, to count its
// figures and to show it press by press. The history keeps these; nothing
// here reaches the save file, whose layout stays as it always was.

// The button a press counts as: Space is a left press, F a right one.
enum class LoggedButton : std::uint8_t { Left = 0, Right = 1, Middle = 2 };

// What a press did to the board.
enum class PressEffect : std::uint8_t {
    Nothing = 0, // a press on an opened cell that opened nothing, a mark refused
    Opened = 1,  // one cell, or the flood behind it
    Marked = 2,  // flag, second mark or nothing again
    Chorded = 3, // the covered cells around a number
};

enum class GameResult : std::uint8_t { Won = 0, Lost = 1, TimeOver = 2, GaveUp = 3 };

// One press on an interior cell during play.
struct LoggedPress {
    std::uint32_t dwTime = 0; // ms since the clock started, pauses not counted
    LoggedButton button = LoggedButton::Left;
    PressEffect effect = PressEffect::Nothing;
    std::int16_t j = 0;
    std::int16_t k = 0;

    bool operator==(const LoggedPress&) const = default;
};

struct GameFigures {
    int nBbbv = 0;            // the presses a perfect player needs, the centre's opening not counted
    int nBbbvSolved = 0;      // of those, the ones fully open at the end
    int nClicks = 0;          // every press on an interior cell during play
    int nEffectiveClicks = 0; // presses that changed the board

    bool operator==(const GameFigures&) const = default;
};

struct FinishedGame {
    int nLevel = 0;
    BoardKind kind = BoardKind::Standard;
    GameResult result = GameResult::Lost;
    std::uint32_t dwTime = 0;  // ms on the clock when the game ended
    std::int64_t nEndedAt = 0; // seconds since the Unix epoch
    // The laid board as MineField::LayBoard takes it: one entry per pool
    // cell in walking order, 1 for a mine, 0 for none.
    std::vector<std::uint8_t> mines;
    std::vector<LoggedPress> presses;
    bool bRetry = false;  // the player had seen this board before
    bool bHinted = false; // a hint was shown during the game
    GameFigures figures;
    // Chording was on: a press on an opened number whose flags match it
    // opened the cells around it.
    bool bChording = false;
};

// Where the game flow hands each finished game: the history in the window,
// a recording fake in tests.
class GameRecorder {
public:
    virtual ~GameRecorder() = default;
    virtual void GameFinished(const FinishedGame& game) = 0;
};

} // namespace kov
