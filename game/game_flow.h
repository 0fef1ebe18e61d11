#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/game_record.h"
#include "game/game_screen.h"
#include "game/game_timer.h"
#include "game/game_window.h"
#include "game/level_table.h"
#include "game/mine_field.h"
#include "game/mine_solver.h"
#include "game/move_log.h"
#include "game/prompter.h"
#include "game/sound_cues.h"

namespace kov {

enum GameState : std::int8_t {
    gsIdle = 0,      // a fresh board awaits a start; timer stopped
    gsStarting = 1,  // centre open; the clock starts on the next tick (1 ms)
    gsPlaying = 2,   // the clock runs (50 ms)
    gsWon = 3,       // win sequence, two ticks (50 ms)
    gsLost = 4,      // loss sequence, two ticks (50 ms)
    gsResetting = 5, // a fresh board is down; idle on the next tick (1 ms)
    gsBusy = 6,      // inside an operation; presses are ignored
};

enum MouseButton { mbLeft, mbRight, mbMiddle };

// A won game's time when the click came after the clock ran out but before
// a tick noticed it: the last time a record can hold.
inline constexpr std::uint32_t kLateWinTime = 5999990;

// The game from the click that starts it to the new board after its end:
// states, timer, mouse input, clock, win, loss, time over, give up, pauses.
// The main window forwards its events here and implements the interfaces.
class GameFlow {
public:
    GameFlow(MineField& field, GameScreen& screen, GameWindow& window, GameTimer& timer, SoundCues& sound,
             Prompter& prompter);

    // 5 while the last level is locked, else 6 (the default).
    void SetLevelNum(int nLevelNum) { m_nLevelNum = nLevelNum; }
    int LevelNum() const { return m_nLevelNum; }
    // A left or middle press on an opened number whose flags match it opens
    // the cells around it. Off, such a press does what it always did.
    void SetChording(bool bOn) { m_bChording = bOn; }
    // Where every finished game goes: won, lost on a mine, time over or
    // given up. None by default.
    void SetRecorder(GameRecorder* pRecorder) { m_pRecorder = pRecorder; }
    // For a replay: a game that ends by a win, a loss or the time running
    // out stays on the table as it ended, with no new board after it.
    void KeepEndedGame() { m_bKeepEndedGame = true; }

    void StartGame();
    void ResetGame();
    // Also lays the first board at start-up.
    void ChangeLevel(int nLevel);
    const std::string& FormatClock(std::uint32_t dwTime);

    // One beat of the game timer.
    void Tick();
    // The mouse on the play screen, in layout pixels: a press, a move (to
    // (-1, -1) when it leaves) and a release.
    void Press(MouseButton button, int X, int Y);
    void Hover(int X, int Y);
    void Release(int X, int Y);
    // The start item: starts a game on the board laid, or during play asks
    // whether to give up.
    void StartOrGiveUp();
    // Lays the board of the last game again and starts it. During play it
    // asks first, as giving up does, and the game left counts as given up.
    // Nothing before the first game, nor while a game is ending.
    void RetryBoard();
    // A press with button on cell (j, k), wherever it came from: the mouse
    // over the board or a key on the cursor. Anything but an interior cell
    // is ignored.
    void PressCell(MouseButton button, int j, int k);

    // The pause protocol around a modal dialog. showDialog shows it and
    // returns whether play goes on; the time it takes is not counted on the
    // clock. Returns what showDialog returned.
    bool RunPaused(const std::function<bool()>& showDialog);
    // The same pause while the window is away (inactive or minimised); it
    // begins only while the clock runs or a dialog holds it. A pause already
    // in force is not begun again, and play resumes only once neither a
    // dialog nor the absence holds it.
    void SetAway(bool bAway);
    bool IsPaused() const { return m_bPaused; }
    // Not while busy, and not while paused: nothing may change under the
    // hidden board, so the press that brings an inactive window back only
    // brings it back.
    bool TakesPresses() const { return m_nGameState != gsBusy && !m_bPaused; }

    // During play, one cell the solver proves from what the player sees:
    // safe to open, or a mine to flag. Nothing in any other state: before
    // the start nothing is open yet, and every game opens the centre first.
    // A hint given keeps the game off every top ten.
    std::optional<Deduction> Hint();
    bool HintUsed() const { return m_bHintUsed; }
    // The game on the table lays a board played before: it enters no top ten.
    bool IsRetry() const { return m_bRetry; }

    GameState State() const { return m_nGameState; }
    int HotButton() const { return m_nHotButton; }
    std::uint32_t StartTick() const { return m_dwStartTick; }
    const std::string& Clock() const { return m_strClock; }

private:
    std::uint32_t Elapsed() { return m_timer.GetTickCount() - m_dwStartTick; }
    void PressButton(MouseButton button);
    void PlayCell(MouseButton button, int nIndex);
    bool IsChord(MouseButton button, int nIndex) const;
    bool OpenOne(int nIndex);
    bool OpenAround(int nIndex);
    void LogPress(MouseButton button, int nIndex, std::uint32_t dwTime, PressEffect effect);
    bool AskToGiveUp(const std::string& strQuestion, const std::string& strTitle);
    void FinishGame(GameResult result, std::uint32_t dwTime);
    void BeginPause();
    void EndPause();
    void RevealMines();
    void TickPlaying();
    void TickWon();
    void TickLost();
    void EndWithNewBoard();

    MineField& m_field;
    GameScreen& m_screen;
    GameWindow& m_window;
    GameTimer& m_timer;
    SoundCues& m_sound;
    Prompter& m_prompter;

    int m_nLevelNum = kLevelCount;
    GameState m_nGameState = gsIdle;
    std::uint32_t m_dwStartTick = 0;
    int m_nStateTick = 0;
    int m_nHotButton = sbNone;
    std::string m_strClock;
    // The won game's time, held for the records window two ticks later.
    std::uint32_t m_dwWinTime = 0;
    bool m_bChording = false;
    bool m_bKeepEndedGame = false;

    // What a pause holds: dialogs shown under it (they nest), the window's
    // absence, and what to give back at its end.
    int m_nDialogPauses = 0;
    bool m_bAway = false;
    bool m_bPaused = false;
    bool m_bTimerWasRunning = false;
    bool m_bHidden = false;
    std::uint32_t m_dwPauseStart = 0;
    bool m_bHintUsed = false;

    MoveLog m_moves;
    GameRecorder* m_pRecorder = nullptr;
    bool m_bRetry = false;
};

} // namespace kov
