#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "game/game_flow.h"
#include "game/game_timer.h"
#include "game/keyboard_play.h"
#include "game/mine_field.h"

namespace kov::test {

// The machine's clock and a timer on it that ticks as a steady one does: one
// interval after each start, then every interval, a tick that falls due
// while the machine sleeps coming at once when it wakes.
class SteadyTimer : public GameTimer {
public:
    std::uint32_t GetTickCount() override { return m_dwNow; }
    void Start(int nIntervalMs) override;
    void Stop() override { m_bRunning = false; }
    bool IsRunning() const override { return m_bRunning; }

    // dwMs pass with every tick due in them taken.
    void Pass(std::uint32_t dwMs, GameFlow& flow);
    // To the next tick and through it.
    void PassToTick(GameFlow& flow);
    // dwMs pass at once, no tick taken: the machine slept.
    void Jump(std::uint32_t dwMs) { m_dwNow += dwMs; }

private:
    std::uint32_t m_dwNow = 3900000000u; // wraps within the longest games
    std::uint32_t m_dwDue = 0;
    std::uint32_t m_dwInterval = 0;
    bool m_bRunning = false;
};

// How a scripted game goes. Whatever the fate, the game is played with
// every kind of press on the way: the three buttons, Space and F on the
// keyboard cursor, marks and unmarks, chords, hints and pauses while away.
struct GamePlan {
    BoardKind kind = BoardKind::Standard;
    bool bChording = false;
    // Won, lost on a mine, time over after the clock jumped, or given up.
    GameResult fate = GameResult::Won;
    // A win whose last press comes after the clock jumped past the limit.
    bool bLateWin = false;
    // Presses and pauses before a loss, a time over or a give-up.
    int nSteps = 0;
    // The longest wait between two presses.
    std::uint32_t dwMaxWait = 2500;
};

GamePlan RandomPlan(std::mt19937& rng, int nMaxSteps);

// A player who knows where the mines are and plays a game to its planned
// end on a real game flow. The flow is idle on a fresh board.
class ScriptedPlayer {
public:
    ScriptedPlayer(GameFlow& flow, MineField& field, SteadyTimer& timer, std::uint32_t nSeed);

    // beforeGiveUp runs on the last tick before a game is given up, while
    // the board is still shown.
    void Play(const GamePlan& plan, const std::function<void()>& beforeGiveUp);

private:
    bool Over() const { return m_flow.State() != gsPlaying; }
    int Value(int q) const { return m_field.Cell(q); }
    std::vector<int> Cells(bool (*pTest)(int)) const;
    int Pick(const std::vector<int>& cells) { return cells[m_rng() % cells.size()]; }

    void Wait();
    void Step(bool bNoise);
    bool TryGoal();
    void Noise();
    void Lose();
    bool Click(MouseButton button, int q);
    bool Allowed(MouseButton button, int q);
    void Press(MouseButton button, int q);
    bool KeyPress();
    void PauseAway();

    bool Chords(MouseButton button, int q) const;
    bool Loses(MouseButton button, int q) const;
    bool MayWin(MouseButton button, int q) const;

    GameFlow& m_flow;
    MineField& m_field;
    SteadyTimer& m_timer;
    KeyboardPlay m_keys;
    std::mt19937 m_rng;
    GamePlan m_plan;
};

} // namespace kov::test
