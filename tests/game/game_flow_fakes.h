/*
 * Stands in for the timer, painter, screen, window, sound, recorder and prompter the game flow
 * calls, so a test can run whole games without real ones. The logging fakes take a reference to
 * one EventLog, which must outlive them; since they append to the same vector, its order is the
 * order of calls across interfaces. Hooks such as m_onModal let a test act in the middle of a
 * call, before control returns to the flow. Tests compare the logged strings literally, so a
 * changed wording breaks expectations elsewhere.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/game_record.h"
#include "game/game_screen.h"
#include "game/game_timer.h"
#include "game/game_window.h"
#include "game/mine_field.h"
#include "game/prompter.h"
#include "game/sound_cues.h"

// Fakes of everything the game flow talks to. All but the timer write one
// line per call into a shared log, so tests can check what happened and in
// which order across interfaces.
namespace kov::test {

using EventLog = std::vector<std::string>;

inline const char* LookName(ButtonLook look)
{
    switch (look) {
    case ButtonLook::Rest:
        return "rest";
    case ButtonLook::Hover:
        return "hover";
    case ButtonLook::Hidden:
        return "hidden";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new look is added.
    return "?";
}

// Time stands still until a test writes m_dwNow. Start and Stop only note the state and fire no
// callback, so ticks have to be driven by the test.
class FakeTimer : public GameTimer {
public:
    std::uint32_t GetTickCount() override { return m_dwNow; }
    void Start(int nIntervalMs) override
    {
        m_bRunning = true;
        m_nInterval = nIntervalMs;
    }
    void Stop() override { m_bRunning = false; }
    bool IsRunning() const override { return m_bRunning; }

    // A further 294,967,296 ms rolls the counter over to 0. The value is already above
    // 2,147,483,647, so a tick held in a signed 32-bit int would turn negative.
    std::uint32_t m_dwNow = 4000000000u; // close to the wrap, on purpose
    bool m_bRunning = false;
    int m_nInterval = 0;
};

class LoggingPainter : public BoardPainter {
public:
    explicit LoggingPainter(EventLog& log) : m_log(log) {}
    void BeginBoardScreen(const BoardGeometry&) override
    {
        m_log.push_back("BeginBoard");
        // Called after the line is logged, so whatever the hook logs follows "BeginBoard".
        if (m_onBegin) {
            m_onBegin();
        }
    }
    void DrawCell(int j, int k, int nColumn) override
    {
        m_log.push_back("Cell " + std::to_string(j) + "," + std::to_string(k) + " " + std::to_string(nColumn));
    }
    // The arguments are dropped: two calls with different values log the same line.
    void FinishBoardScreen(int, int) override { m_log.push_back("FinishBoard"); }
    void DrawRest(int nRestNum, int nMineNum) override
    {
        m_log.push_back("Rest " + std::to_string(nRestNum) + "/" + std::to_string(nMineNum));
    }

    std::function<void()> m_onBegin;

private:
    EventLog& m_log;
};

class RecordingScreen : public GameScreen {
public:
    explicit RecordingScreen(EventLog& log) : m_log(log) {}
    void DrawButton(int nButton, ButtonLook look) override
    {
        m_log.push_back("Button " + std::to_string(nButton) + " " + LookName(look));
    }
    void DrawGiveUpFace() override { m_log.push_back("GiveUpFace"); }
    void DrawClock(const std::string& strClock) override { m_log.push_back("DrawClock " + strClock); }
    void ShowClock(const std::string& strClock) override { m_log.push_back("ShowClock " + strClock); }
    void CopyToView(const ScreenRect& r) override
    {
        m_log.push_back("Copy " + std::to_string(r.nLeft) + "," + std::to_string(r.nTop) + "," +
                        std::to_string(r.nRight) + "," + std::to_string(r.nBottom));
    }
    // ChordTwinTest filters out exactly "Present" and "Repaint" before comparing two logs, so both
    // strings must match there.
    void PresentScreen() override { m_log.push_back("Present"); }
    void RepaintView() override { m_log.push_back("Repaint"); }

private:
    EventLog& m_log;
};

class RecordingWindow : public GameWindow {
public:
    explicit RecordingWindow(EventLog& log) : m_log(log) {}
    void SetStartCaption(const std::string& strCaption) override { m_log.push_back("Caption " + strCaption); }
    void EnableLevelAndRecords(bool bEnable) override { m_log.push_back(bEnable ? "Menus on" : "Menus off"); }
    void ShowMessageDialog(const std::string& strTitle, const std::string& strMessage) override
    {
        m_log.push_back("Message " + strTitle + "|" + strMessage);
        if (m_onModal) {
            m_onModal();
        }
    }
    // A win on a plain board without a hint logs as it always did.
    void ShowWinRecords(int nLevel, int nTime, BoardKind kind, bool bHintUsed, bool bRetry) override
    {
        // Suffixes appear only when they apply: level 0, time 2000, a no-guess board and a hint
        // give "Records 0 2000 no-guess hinted".
        m_log.push_back("Records " + std::to_string(nLevel) + " " + std::to_string(nTime) +
                        (kind == BoardKind::NoGuess ? " no-guess" : "") + (bHintUsed ? " hinted" : "") +
                        (bRetry ? " retry" : ""));
        // Runs before the call returns, as the caller of a modal window is held up until it
        // closes.
        if (m_onModal) {
            m_onModal();
        }
    }
    void RequestClose() override { m_log.push_back("Close"); }
    void LevelChanged(int nLevel) override { m_log.push_back("Level " + std::to_string(nLevel)); }

    // Runs while a modal window is open.
    std::function<void()> m_onModal;

private:
    EventLog& m_log;
};

class RecordingSound : public SoundCues {
public:
    explicit RecordingSound(EventLog& log) : m_log(log) {}
    void PlayBGM(int nBGM, bool bResume) override
    {
        Add("PlayBGM " + std::to_string(nBGM) + (bResume ? " resume" : ""));
    }
    void StopBGM(bool bKeep) override { Add(bKeep ? "StopBGM keep" : "StopBGM"); }
    void PlaySE(int nSE) override { Add("PlaySE " + std::to_string(nSE)); }
    void StopSE() override { Add("StopSE"); }

    // Every cue since construction; the shared log may be cleared.
    EventLog m_cues;

private:
    // Every cue goes through here so that both logs stay in step; ChordTest clears m_cues alone
    // just before its chord.
    void Add(const std::string& strCue)
    {
        m_log.push_back(strCue);
        m_cues.push_back(strCue);
    }

    EventLog& m_log;
};

// Keeps every finished game the flow hands over.
class KeptGames : public GameRecorder {
public:
    // Stores a copy, so the record stays readable after the flow's own object changes or goes
    // away.
    void GameFinished(const FinishedGame& game) override { m_games.push_back(game); }

    std::vector<FinishedGame> m_games;
};

class ScriptedPrompter : public Prompter {
public:
    explicit ScriptedPrompter(EventLog& log) : m_log(log) {}
    PromptAnswer Ask(const std::string& strText, const std::string& strTitle, PromptIcon icon,
                     PromptButtons buttons) override
    {
        const bool bQuestionYesNo = icon == PromptIcon::Question && buttons == PromptButtons::YesNo;
        m_log.push_back("Ask " + strText + "|" + strTitle + (bQuestionYesNo ? "|?YesNo" : "|other"));
        // The hook runs before m_answer is read, so it may still change the answer. The GaveUp
        // case uses it to let 7000 ms pass while the question is open.
        if (m_onAsk) {
            m_onAsk();
        }
        return m_answer;
    }

    // Stays in force for every later question until a test changes it; the default refuses.
    PromptAnswer m_answer = PromptAnswer::No;
    std::function<void()> m_onAsk;

private:
    EventLog& m_log;
};

} // namespace kov::test
