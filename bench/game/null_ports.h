/*
 * Lets game code run with no window, sound device or dialog behind it. The classes hold no state,
 * so one object can serve several runs and no order of calls matters. The three calls that must
 * return something give a fixed answer; the rest drop their arguments.
 */
#pragma once

#include <cstdint>
#include <string>

#include "game/game_screen.h"
#include "game/game_timer.h"
#include "game/game_window.h"
#include "game/mine_field.h"
#include "game/prompter.h"
#include "game/sound_cues.h"

// Every outward interface of the game, doing nothing, so that the
// benchmarks time the rules alone.
namespace kov::bench {

class NullPainter : public BoardPainter {
public:
    void BeginBoardScreen(const BoardGeometry&) override {}
    void DrawCell(int, int, int) override {}
    void FinishBoardScreen(int, int) override {}
    void DrawRest(int, int) override {}
};

class NullScreen : public GameScreen {
public:
    void DrawButton(int, ButtonLook) override {}
    void DrawGiveUpFace() override {}
    void DrawClock(const std::string&) override {}
    void ShowClock(const std::string&) override {}
    void CopyToView(const ScreenRect&) override {}
    void PresentScreen() override {}
    void RepaintView() override {}
};

class NullWindow : public GameWindow {
public:
    void SetStartCaption(const std::string&) override {}
    void EnableLevelAndRecords(bool) override {}
    void ShowMessageDialog(const std::string&, const std::string&) override {}
    void ShowWinRecords(int, int, BoardKind, bool, bool) override {}
    void RequestClose() override {}
    void LevelChanged(int) override {}
};

class NullTimer : public GameTimer {
public:
    // The clock stands still: the difference of two readings is 0 however long the run really
    // lasts.
    std::uint32_t GetTickCount() override { return 0; }
    void Start(int) override {}
    void Stop() override {}
    // Stays false even right after Start, since nothing is remembered between calls.
    bool IsRunning() const override { return false; }
};

class NullSound : public SoundCues {
public:
    void PlayBGM(int, bool) override {}
    void StopBGM(bool) override {}
    void PlaySE(int) override {}
    void StopSE() override {}
};

class NullPrompter : public Prompter {
public:
    PromptAnswer Ask(const std::string&, const std::string&, PromptIcon, PromptButtons) override
    {
        // The same answer whatever the question or buttons, given at once, so a run never blocks
        // on a dialog.
        return PromptAnswer::No;
    }
};

} // namespace kov::bench
