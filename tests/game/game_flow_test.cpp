/*
 * Plays a seeded game flow over fakes with synthetic clicks, pointer moves and timer ticks, then
 * compares the ordered event log, the board, the state and the timer with what the player should
 * get. A typical test brings the game to a state, clears the log, makes one move and checks the
 * events that follow. Time moves only when a test sets the fake clock or calls Tick, which adds
 * the timer's current interval, so expected clock texts can be worked out by hand. Events leaves
 * out cell drawing, so tests that care about cells count them separately or read the raw log.
 * Parameterized suites repeat one check over game states, buttons, levels or endings.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/clock_text.h"
#include "game/player_texts.h"
#include "game/pool_shuffle.h"
#include "game_flow_fixture.h"
#include "solver_check.h"

namespace kov {
namespace {

using test::AllStates;
using test::Cell;
using test::EventLog;
using test::GameFlowTest;
using test::kCopyExit;
using test::kCopyLevel;
using test::kCopyStart;
using test::kRestStart;
using test::kSeed;
using test::StateCase;
using test::StateName;

TEST_F(GameFlowTest, RightClickInIdleDoesNotStart)
{
    // A copy taken before the click, so the later comparison shows whether the click altered the
    // board.
    const std::vector<int> board = m_field.Board();
    Click(mbRight, {2, 1});
    EXPECT_EQ(Events(), (EventLog{"Repaint", "Present"}));
    EXPECT_EQ(m_flow.State(), gsIdle);
    EXPECT_FALSE(m_timer.IsRunning());
    EXPECT_EQ(m_field.Board(), board);
}

class StartClickTest : public GameFlowTest, public testing::WithParamInterface<Cell> {};

// The cell clicked only triggers the start. The opening is made at the centre, so the expected
// board is the same for all the parameters.
TEST_P(StartClickTest, LeftClickAnywhereInsideStartsAtTheCentre)
{
    Random15 rng;
    // The fixture also seeds with kSeed and then lays one level 0 board. Seeding here and laying
    // exactly one board draws the same numbers, so both fields hold the same mines; an extra draw
    // on either side would break the match.
    rng.Seed(kSeed);
    test::EventLog ignored;
    test::LoggingPainter painter(ignored);
    MineField reference(rng, painter, [](const std::string&) {});
    reference.SetLevel(0, kLevelCount);
    reference.NewBoard();
    reference.OpenCell(reference.Geometry().CenterIndex());

    // GetParam is the clicked cell, while the reference above opened the centre. The boards agree
    // only if the flow ignores where the click fell.
    Click(mbLeft, GetParam());

    EXPECT_EQ(m_field.Board(), reference.Board());
    EXPECT_EQ(Events(), (EventLog{"Repaint", "StopBGM", "Caption " + std::string(kTextGiveUpItem), "Menus off",
                                  "GiveUpFace", "Button 0 hidden", "Present"}));
    EXPECT_EQ(m_flow.State(), gsStarting);
    EXPECT_TRUE(m_timer.IsRunning());
    // The interval of 1 makes the step from starting to playing come on the very next tick.
    EXPECT_EQ(m_timer.m_nInterval, 1);

    m_log.clear();
    // This tick starts the music and the clock: the start time is the time of the tick, not of the
    // click, so the opening work is not counted.
    Tick();
    EXPECT_EQ(Events(), (EventLog{"PlayBGM 1"}));
    EXPECT_EQ(m_flow.State(), gsPlaying);
    EXPECT_EQ(m_flow.StartTick(), m_timer.m_dwNow);
    EXPECT_EQ(m_timer.m_nInterval, 50);

    m_log.clear();
    Tick();
    // The interval is now 50 ms, so one tick after the start the elapsed time is 50 ms, shown as 5
    // hundredths.
    EXPECT_EQ(Events(), (EventLog{"ShowClock 00:00.05"}));
}

INSTANTIATE_TEST_SUITE_P(Cells, StartClickTest,
                         testing::Values(Cell{0, 0}, Cell{4, -2}, Cell{-4, 1}, Cell{0, 4}, Cell{-3, -3}, Cell{1, 0}));

// Points that are no cell at level 0: two edges of the centre cell, a
// horizontal edge, a wall cell, outside the hexagon, the side panel.
const std::vector<std::pair<int, int>> kNoCellPoints{{192, 217}, {206, 196}, {220, 238},
                                                     {430, 238}, {10, 10},   {520, 100}};

class NoCellTest : public GameFlowTest, public testing::WithParamInterface<StateCase> {};

// For each state, 6 points times 3 buttons give 18 presses, and together they must leave no event,
// not even a repaint.
TEST_P(NoCellTest, EdgesWallsAndOutsideDoNothing)
{
    GetParam().pSetup(*this);
    ASSERT_EQ(m_flow.State(), GetParam().state);
    const std::vector<int> board = m_field.Board();
    const bool bRunning = m_timer.IsRunning();
    const int nInterval = m_timer.m_nInterval;
    m_log.clear();
    for (const auto& [X, Y] : kNoCellPoints) {
        for (const MouseButton button : {mbLeft, mbRight, mbMiddle}) {
            m_flow.Press(button, X, Y);
        }
    }
    // The streamed text is evaluated only when the check fails, that is, when the log has an
    // entry, so front is not called on an empty log.
    EXPECT_TRUE(m_log.empty()) << m_log.front();
    EXPECT_EQ(m_field.Board(), board);
    EXPECT_EQ(m_flow.State(), GetParam().state);
    EXPECT_EQ(m_timer.IsRunning(), bRunning);
    EXPECT_EQ(m_timer.m_nInterval, nInterval);
}

INSTANTIATE_TEST_SUITE_P(States, NoCellTest, AllStates(), StateName);

// The sequence has three ticks after the click: the first only stops the music, the second shows
// the message and lays a new board, the third returns to idle.
TEST_F(GameFlowTest, LosingClickRevealsAndTwoTicksLaterAnnouncesGameOver)
{
    StartPlaying();
    // IsMine matches one exact cell value, so the mines are listed before the losing click can
    // change any of them.
    const std::vector<Cell> mines = CellsWhere(IsMine);
    Lose();

    EXPECT_EQ(Events(), (EventLog{"Repaint", "PlaySE 1", "StopBGM", "Present", "Present"}));
    EXPECT_EQ(CellsDrawnWith(scOpenedMine), 1);
    // Lose opens the first mine of the list, which is drawn as the opened one. The others are
    // drawn as revealed, hence the count less one.
    EXPECT_EQ(CellsDrawnWith(scRevealedMine), static_cast<int>(mines.size()) - 1);
    // The music must stop before the reveal reaches the last mine. Lose clicks the front of the
    // list, so the back one is among the revealed.
    EXPECT_LT(IndexOf("StopBGM"),
              IndexOf("Cell " + std::to_string(mines.back().first) + "," + std::to_string(mines.back().second) + " 8"));
    EXPECT_EQ(m_timer.m_nInterval, 50);

    m_log.clear();
    Tick();
    EXPECT_EQ(Events(), (EventLog{"StopBGM"}));
    EXPECT_EQ(m_flow.State(), gsLost);
    EXPECT_TRUE(m_timer.IsRunning());

    m_log.clear();
    Tick();
    const std::string strGameOver = std::string("Message ") + "ゲーム\u3000オーバー" + "|" + "Game Over !! ";
    EXPECT_EQ(Events(), (EventLog{"PlayBGM 3", strGameOver, "StopBGM", "Caption " + std::string(kTextStartItem),
                                  "Menus on", "StopBGM", "BeginBoard", "FinishBoard", "Present"}));
    EXPECT_EQ(m_flow.State(), gsResetting);
    EXPECT_EQ(m_timer.m_nInterval, 1);
    // No interior cell may hold a value from cvFlag up to just below cvWall, so nothing from the
    // lost game is left on the new board.
    EXPECT_TRUE(CellsWhere([](int v) { return v >= cvFlag && v < cvWall; }).empty());

    m_log.clear();
    // The tick at interval 1 plays the title music and stops the timer, which ends the sequence.
    Tick();
    EXPECT_EQ(Events(), (EventLog{"PlayBGM 4"}));
    EXPECT_EQ(m_flow.State(), gsIdle);
    EXPECT_FALSE(m_timer.IsRunning());
}

TEST_F(GameFlowTest, TimeOverAtOneHundredMinutes)
{
    StartPlaying();
    // One tick adds 50 ms: 5999949 + 50 = 5999999, the last millisecond that still shows as a
    // time. The tick after it reaches 6000049, past the limit of 6000000, and ends the game.
    m_timer.m_dwNow = m_flow.StartTick() + 5999949;
    m_log.clear();
    Tick();
    EXPECT_EQ(Events(), (EventLog{"ShowClock 99:59.99"}));
    EXPECT_EQ(m_flow.State(), gsPlaying);

    m_log.clear();
    Tick();
    const std::string strTimeOver = std::string("Message ") + "タイム\u3000オーバー" + "|" + "Time Over !! ";
    EXPECT_EQ(Events(), (EventLog{"ShowClock **:**.**", "PlaySE 1", "StopBGM", "Present", strTimeOver,
                                  "Caption " + std::string(kTextStartItem), "Menus on", "StopBGM", "BeginBoard",
                                  "FinishBoard", "Present"}));
    // The player opened no mine here, so the full number is drawn as revealed, unlike after a
    // losing click, where one is drawn as opened.
    EXPECT_EQ(CellsDrawnWith(scRevealedMine), Geo().m_nMineNum);
    // The revealed board must be on the screen before the message appears, or the player would
    // read it over the old picture. IndexOf finds the first Present.
    EXPECT_LT(IndexOf("Present"), IndexOf(strTimeOver));
    EXPECT_EQ(m_flow.State(), gsResetting);
}

TEST_F(GameFlowTest, WinHandsTheExactTimeToTheRecordsTwoTicksLater)
{
    StartPlaying();
    // 123456 ms is 2 minutes, 3 seconds and 456 ms. The clock cuts this to 45 hundredths, but the
    // records later receive the full 123456.
    WinAt(123456);
    EXPECT_EQ(Events(), (EventLog{"Repaint", "Rest 0/12", "DrawClock 02:03.45", "Present", "DrawClock 02:03.45",
                                  "Present", "StopBGM"}));
    EXPECT_EQ(m_flow.State(), gsWon);
    EXPECT_EQ(m_timer.m_nInterval, 50);

    m_log.clear();
    Tick();
    // The first tick only plays the winning music. The records come with the second, and the new
    // board is laid in that same tick after them.
    EXPECT_EQ(Events(), (EventLog{"PlayBGM 2"}));

    m_log.clear();
    Tick();
    EXPECT_EQ(Events(), (EventLog{"Records 0 123456", "StopBGM", "Caption " + std::string(kTextStartItem), "Menus on",
                                  "StopBGM", "BeginBoard", "FinishBoard", "Present"}));
    EXPECT_EQ(m_flow.State(), gsResetting);
}

TEST_F(GameFlowTest, WinAfterTheLimitBeforeTheTickRecordsTheLastTime)
{
    StartPlaying();
    // WinAt sets the clock directly and no tick runs in between, so the flow has had no chance to
    // call time over. The click still wins: the clock is first drawn as past the limit, then
    // redrawn with the last valid time.
    WinAt(6000500);
    EXPECT_EQ(Events(), (EventLog{"Repaint", "Rest 0/12", "DrawClock **:**.**", "Present", "DrawClock 99:59.99",
                                  "Present", "StopBGM"}));
    Tick();
    m_log.clear();
    Tick();
    // The time recorded is held at 5999990, the start of the last hundredth, which agrees with the
    // 99:59.99 drawn on the clock.
    EXPECT_EQ(Events().front(), "Records 0 5999990");
}

TEST_F(GameFlowTest, OpeningAMineLosesEvenWhenTheCountersReadAsAWin)
{
    StartPlaying();
    // Every safe cell open but one, which carries a wrong flag (flags stop
    // the flood); every mine but one flagged: no mine left unflagged by
    // count, one safe cell shut.
    Click(mbRight, CellsWhere(IsClosedSafe).back());
    // The helper skips the flagged safe cell, since its value no longer passes IsClosedSafe. The
    // wrong flag makes up for the mine left bare, so the count of unflagged mines comes to 0.
    const Cell lastMine = OpenSafeCellsAndFlagAllMinesButOne();
    ASSERT_EQ(m_field.UnflaggedNum(), 0);
    ASSERT_EQ(m_field.ClosedNum(), 1);

    Click(mbLeft, lastMine);
    EXPECT_EQ(m_flow.State(), gsLost);
    Tick();
    m_log.clear();
    Tick();
    // Index 1 is the message, because the losing music comes first. Its text shows that the game
    // was handled as lost, not won.
    EXPECT_EQ(Events().at(1), std::string("Message ") + kTextGameOverTitle + "|" + kTextGameOverMessage);
}

TEST_F(GameFlowTest, GiveUpYesLaysANewBoardWithoutRevealing)
{
    StartPlaying();
    // The scripted answer has to be set before StartOrGiveUp, which asks the question and acts on
    // the reply within the same call.
    m_prompter.m_answer = PromptAnswer::Yes;
    m_log.clear();
    m_flow.StartOrGiveUp();
    const std::string strAsk = "Ask ギブアップしますか？|ギブアップ|?YesNo";
    EXPECT_EQ(Events(), (EventLog{"Present", strAsk, "Caption " + std::string(kTextStartItem), "Menus on", "StopBGM",
                                  "BeginBoard", "FinishBoard", "Present"}));
    // The board is hidden during the question, and no mine is ever shown.
    EXPECT_EQ(CellsDrawnWith(scCovered), Geo().m_nCellNum * 2);
    // Covered cells are drawn twice over the whole board, once to hide it for the question and
    // once for the new board. Giving up shows no mines, unlike a loss or time over.
    EXPECT_EQ(CellsDrawnWith(scRevealedMine), 0);
    EXPECT_EQ(m_flow.State(), gsResetting);
    EXPECT_EQ(m_timer.m_nInterval, 1);
}

TEST_F(GameFlowTest, GiveUpNoResumesWithTheClockUnchanged)
{
    StartPlaying();
    const std::uint32_t dwStart = m_flow.StartTick();
    m_timer.m_dwNow = dwStart + 1000;
    m_prompter.m_answer = PromptAnswer::No;
    // Stands for the 5 seconds the question stays open. The flow must move its start time by the
    // same 5000, or the wait would count as playing time.
    m_prompter.m_onAsk = [this] { m_timer.m_dwNow += 5000; };
    const std::vector<int> board = m_field.Board();
    m_log.clear();

    m_flow.StartOrGiveUp();

    EXPECT_EQ(Events(),
              (EventLog{"Present", "Ask ギブアップしますか？|ギブアップ|?YesNo", kRestStart, "Present", "Present"}));
    EXPECT_EQ(m_field.Board(), board);
    EXPECT_EQ(m_flow.State(), gsPlaying);
    EXPECT_EQ(m_flow.StartTick(), dwStart + 5000);
    EXPECT_TRUE(m_timer.IsRunning());
    EXPECT_EQ(m_timer.m_nInterval, 50);
    m_log.clear();
    Tick();
    // 1000 ms had passed before the question and the tick adds 50, so the clock shows 1050 ms; the
    // 5000 spent on the question are left out.
    EXPECT_EQ(Events(), (EventLog{"ShowClock 00:01.05"}));
}

class PauseTest : public GameFlowTest, public testing::WithParamInterface<StateCase> {};

// A pause must keep the state, the board and the timer interval in all the states. Only while
// playing does it also hide the board and move the start time.
TEST_P(PauseTest, TimedSequencesGoOnAndThePauseIsNotCounted)
{
    const StateCase& c = GetParam();
    c.pSetup(*this);
    ASSERT_EQ(m_flow.State(), c.state);
    const std::uint32_t dwStart = m_flow.StartTick();
    const std::vector<int> board = m_field.Board();
    m_log.clear();

    // The callback is the body of the pause. It runs with the timer stopped, and its result tells
    // the flow whether to go on afterwards.
    const bool bGoOn = m_flow.RunPaused([this] {
        m_timer.m_dwNow += 7000;
        EXPECT_FALSE(m_timer.IsRunning());
        return true;
    });

    EXPECT_TRUE(bGoOn);
    EXPECT_EQ(m_field.Board(), board);
    EXPECT_EQ(m_flow.State(), c.state);
    // An interval of 0 in the table means the timer was stopped before the pause, and then the
    // pause must not start it.
    EXPECT_EQ(m_timer.IsRunning(), c.nInterval != 0);
    if (c.nInterval != 0) {
        EXPECT_EQ(m_timer.m_nInterval, c.nInterval);
    }
    if (c.state == gsPlaying) {
        EXPECT_EQ(m_flow.StartTick(), dwStart + 7000);
        EXPECT_EQ(CellsDrawnWith(scCovered) >= Geo().m_nCellNum, true);
        EXPECT_EQ(Events(), (EventLog{"Present", "Present"}));
    } else {
        // Nothing was hidden, so nothing is redrawn: after a loss the
        // revealed mines stay in view.
        EXPECT_EQ(m_log, (EventLog{"Present"}));
    }
    // Whatever was pending runs to its end.
    for (int i = 0; i < 4 && m_flow.State() != gsIdle && m_flow.State() != gsPlaying; ++i) {
        // The longest run is from a fresh win: music, records, then idle, three ticks. The bound
        // of 4 keeps a sequence that never finishes from hanging the test.
        Tick();
    }
    EXPECT_TRUE(m_flow.State() == gsIdle || m_flow.State() == gsPlaying);
}

INSTANTIATE_TEST_SUITE_P(States, PauseTest, AllStates(), StateName);

// When the body returns false the flow passes that on and restores nothing: the cells stay
// covered, there is no second Present and the timer stays off.
TEST_F(GameFlowTest, PauseEndingTheGameLeavesTheTimerStopped)
{
    StartPlaying();
    m_log.clear();
    EXPECT_FALSE(m_flow.RunPaused([] { return false; }));
    EXPECT_FALSE(m_timer.IsRunning());
    EXPECT_EQ(Events(), (EventLog{"Present"}));
    EXPECT_EQ(CellsDrawnWith(scCovered), Geo().m_nCellNum);
}

// One press on the level button: with nLevelNum levels on offer, the button leads from nFrom to
// nTo.
struct LevelCase {
    int nLevelNum;
    int nFrom;
    MouseButton button;
    int nTo;
};

// GoogleTest finds PrintTo by argument lookup, so it must stay in the same namespace as the type
// it prints.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.nLevelNum << " levels, " << c.nFrom << " -> " << c.nTo; }

class LevelButtonTest : public GameFlowTest, public testing::WithParamInterface<LevelCase> {};

// Left adds one and the other buttons subtract one, wrapping at the number of levels. With 5
// levels, right from 0 gives 4; with 6 it gives 5.
TEST_P(LevelButtonTest, CyclesForwardWithLeftBackwardOtherwiseAndWraps)
{
    const LevelCase& c = GetParam();
    m_flow.SetLevelNum(c.nLevelNum);
    m_flow.ChangeLevel(c.nFrom);
    // The point lies inside the rectangle of kCopyLevel: 500 is between 471 and 620, 290 between
    // 276 and 307. Hovering first makes the button hot, so the press begins by putting it back to
    // its rest look.
    m_flow.Hover(500, 290);
    m_log.clear();
    m_flow.Press(c.button, 500, 290);
    EXPECT_EQ(Events(), (EventLog{"Button 0 rest", kCopyLevel, "Repaint", "Level " + std::to_string(c.nTo),
                                  "BeginBoard", "FinishBoard", "Present"}));
    EXPECT_EQ(Geo().m_nLevel, c.nTo);
    EXPECT_EQ(m_flow.State(), gsIdle);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelButtonTest,
                         testing::Values(LevelCase{6, 0, mbLeft, 1}, LevelCase{6, 5, mbLeft, 0},
                                         LevelCase{6, 0, mbRight, 5}, LevelCase{5, 0, mbRight, 4},
                                         LevelCase{5, 4, mbLeft, 0}, LevelCase{6, 3, mbMiddle, 2}));

TEST_F(GameFlowTest, LevelButtonIsInertDuringAGame)
{
    // The pointer rests on the level button while the game is started from
    // the menu.
    m_flow.Hover(500, 290);
    // Confirms the button is hot before the game starts. Otherwise the silence checked below would
    // say nothing about a hover left over from idle.
    ASSERT_EQ(m_flow.HotButton(), sbLevel);
    m_flow.StartOrGiveUp();
    Tick();
    m_log.clear();

    m_flow.Press(mbLeft, 500, 290);
    m_flow.Hover(501, 291);
    m_flow.Press(mbRight, 501, 291);
    m_flow.Release(501, 291);

    // Presses, a move and a release over the button must neither change the level nor redraw its
    // look during play.
    EXPECT_TRUE(m_log.empty()) << m_log.front();
    EXPECT_EQ(Geo().m_nLevel, 0);
    EXPECT_EQ(m_flow.State(), gsPlaying);
}

TEST_F(GameFlowTest, HoverLooksFollowThePointer)
{
    m_flow.Hover(500, 340);
    EXPECT_EQ(m_log, (EventLog{"Button 1 hover", kCopyStart}));
    m_log.clear();
    // Moving straight from one button to the next puts the old one to rest before the new one
    // lights up, so two are not lit at once.
    m_flow.Hover(500, 380);
    EXPECT_EQ(m_log, (EventLog{kRestStart, kCopyStart, "Button 2 hover", kCopyExit}));
    m_log.clear();
    // Still inside the same button, so nothing is redrawn. The next move, to 640, passes the right
    // edge at 620 and puts it to rest.
    m_flow.Hover(510, 385);
    EXPECT_TRUE(m_log.empty());
    m_flow.Hover(640, 385);
    EXPECT_EQ(m_log, (EventLog{"Button 2 rest", kCopyExit}));
    EXPECT_EQ(m_flow.HotButton(), sbNone);
    m_log.clear();
    // A release updates the look as a move does, so the button under the pointer lights up even
    // without a Hover call.
    m_flow.Release(500, 340);
    EXPECT_EQ(m_log, (EventLog{"Button 1 hover", kCopyStart}));
    EXPECT_EQ(m_flow.HotButton(), sbStart);
}

TEST_F(GameFlowTest, OtherButtonsOnStartAndExitOnlyChangeTheLook)
{
    for (const auto& [Y, strCopy] : {std::pair{340, kCopyStart}, std::pair{380, kCopyExit}}) {
        m_flow.Hover(500, Y);
        const int nButton = m_flow.HotButton();
        m_log.clear();
        // The button drops to its rest look and the screen is repainted, but there is no start and
        // no Close.
        m_flow.Press(mbRight, 500, Y);
        EXPECT_EQ(m_log, (EventLog{"Button " + std::to_string(nButton) + " rest", strCopy, "Repaint"}));
        EXPECT_EQ(m_flow.State(), gsIdle);
    }
}

TEST_F(GameFlowTest, ExitButtonAsksTheWindowToClose)
{
    m_flow.Hover(500, 380);
    m_log.clear();
    m_flow.Press(mbLeft, 500, 380);
    // The flow only asks for the close, as the last step after the button is redrawn; the log
    // shows no other action by the flow.
    EXPECT_EQ(m_log, (EventLog{"Button 2 rest", kCopyExit, "Repaint", "Close"}));
}

// After a modal window the widget has reported a leave and no move since;
// the pointer may never have moved over the play screen at all.
struct UnannouncedPress {
    const char* szName;
    // Whether the pointer first moves onto the button and then leaves, as opposed to never having
    // been reported at all.
    bool bLeftFirst;
    int Y;
    // Tells from the fixture whether the button's own action took place.
    bool (*pActed)(GameFlowTest&);
};

void PrintTo(const UnannouncedPress& c, std::ostream* os) { *os << c.szName; }

class UnannouncedPressTest : public GameFlowTest, public testing::WithParamInterface<UnannouncedPress> {};

TEST_P(UnannouncedPressTest, APressOverAButtonActsWithoutAMoveBeforeIt)
{
    const UnannouncedPress& c = GetParam();
    if (c.bLeftFirst) {
        m_flow.Hover(500, c.Y);
        // The point (-1, -1) stands for the pointer leaving the widget; it lies on no button, so
        // the hot button is cleared.
        m_flow.Hover(-1, -1);
        ASSERT_EQ(m_flow.HotButton(), sbNone);
    }
    m_log.clear();
    // With no hot button set, the press has to find the button from its own coordinates.
    m_flow.Press(mbLeft, 500, c.Y);
    EXPECT_TRUE(c.pActed(*this)) << testing::PrintToString(m_log);
}

bool LevelMoved(GameFlowTest& t) { return t.Geo().m_nLevel == 1; }
bool GameStarted(GameFlowTest& t) { return t.m_flow.State() == gsStarting; }
bool CloseAsked(GameFlowTest& t) { return std::count(t.m_log.begin(), t.m_log.end(), "Close") == 1; }

INSTANTIATE_TEST_SUITE_P(Buttons, UnannouncedPressTest,
                         testing::Values(UnannouncedPress{"LevelUntouched", false, 290, LevelMoved},
                                         UnannouncedPress{"LevelAfterLeave", true, 290, LevelMoved},
                                         UnannouncedPress{"StartUntouched", false, 340, GameStarted},
                                         UnannouncedPress{"StartAfterLeave", true, 340, GameStarted},
                                         UnannouncedPress{"ExitUntouched", false, 380, CloseAsked},
                                         UnannouncedPress{"ExitAfterLeave", true, 380, CloseAsked}),
                         [](const testing::TestParamInfo<UnannouncedPress>& info) { return info.param.szName; });

TEST_F(GameFlowTest, GiveUpAnsweredNoThenAPressWithoutAMoveAsksAgain)
{
    m_flow.Hover(500, 340);
    m_flow.Press(mbLeft, 500, 340);
    Tick();
    ASSERT_EQ(m_flow.State(), gsPlaying);
    m_prompter.m_answer = PromptAnswer::No;
    m_flow.StartOrGiveUp();
    // The question box took the pointer: the widget saw it leave.
    m_flow.Hover(-1, -1);
    // Clearing here leaves the first question out of the log, so the count of 1 below is the
    // question asked by the new press.
    m_log.clear();
    m_prompter.m_answer = PromptAnswer::Yes;
    m_flow.Press(mbLeft, 500, 340);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "Ask ギブアップしますか？|ギブアップ|?YesNo"), 1);
    EXPECT_EQ(m_flow.State(), gsResetting);
}

TEST_F(GameFlowTest, StartButtonStartsAndThenOffersToGiveUp)
{
    m_flow.Hover(500, 340);
    m_log.clear();
    m_flow.Press(mbLeft, 500, 340);
    EXPECT_EQ(m_flow.State(), gsStarting);
    EXPECT_EQ(Events(),
              (EventLog{kRestStart, kCopyStart, "Repaint", "StopBGM", "Caption " + std::string(kTextGiveUpItem),
                        "Menus off", "GiveUpFace", "Button 0 hidden", "Present"}));
    Tick();
    m_log.clear();
    m_flow.Press(mbLeft, 500, 340);
    // Four events come before the question: the button's rest look, its copy, the repaint, and the
    // Present that shows the hidden board.
    EXPECT_EQ(Events().at(4), "Ask ギブアップしますか？|ギブアップ|?YesNo");
}

TEST_F(GameFlowTest, StartButtonWhileResettingLeavesTheMenusAlone)
{
    StartPlaying();
    Lose();
    Tick();
    Tick();
    ASSERT_EQ(m_flow.State(), gsResetting);
    m_flow.Hover(500, 340);
    m_log.clear();
    m_flow.Press(mbLeft, 500, 340);
    // The press redraws and presents but logs no caption, menu or music event, so the pending
    // reset goes on undisturbed.
    EXPECT_EQ(m_log, (EventLog{kRestStart, kCopyStart, "Repaint", "Present"}));
    EXPECT_EQ(m_flow.State(), gsResetting);
}

TEST_F(GameFlowTest, PressesWhileBusyAreIgnored)
{
    // Presses that arrive while a new board is being laid: one on a cell,
    // one on the exit button under the pointer.
    m_flow.Hover(500, 380);
    const auto [X, Y] = PixelOf({0, 0});
    // The hook runs inside ChangeLevel, while the board is being laid. X and Y are captured with
    // initializers because C++17 lambdas cannot capture structured bindings directly.
    m_painter.m_onBegin = [&, X = X, Y = Y] {
        m_flow.Press(mbLeft, X, Y);
        m_flow.Press(mbLeft, 500, 380);
    };
    m_log.clear();
    m_flow.ChangeLevel(1);
    m_painter.m_onBegin = nullptr;
    // No Close and no start may appear: the presses are dropped, not kept for after the laying.
    EXPECT_EQ(Events(), (EventLog{"Level 1", "BeginBoard", "FinishBoard", "Present"}));
    EXPECT_EQ(m_flow.State(), gsIdle);
}

struct CueCase {
    const char* szName;
    void (*pPlay)(GameFlowTest&);
    // All sound cues from the first click to the return to idle. The list is not cleared on the
    // way, so each begins with the StopBGM and PlayBGM 1 of the start.
    EventLog cues;
};

void PrintTo(const CueCase& c, std::ostream* os) { *os << c.szName; }

class CueTest : public GameFlowTest, public testing::WithParamInterface<CueCase> {};

TEST_P(CueTest, EveryGameEndsWithTheTitleMusic)
{
    Click(mbLeft, {0, 0});
    Tick();
    GetParam().pPlay(*this);
    // Ticks until the flow stops its timer, which happens on reaching idle. In the TimeOver case
    // the clock was only moved to the limit, so the first tick here is what ends the game.
    while (m_timer.IsRunning()) {
        Tick();
    }
    EXPECT_EQ(m_flow.State(), gsIdle);
    EXPECT_EQ(m_sound.m_cues, GetParam().cues);
}

INSTANTIATE_TEST_SUITE_P(
    Games, CueTest,
    testing::Values(CueCase{"Lost",
                            [](GameFlowTest& t) { t.Lose(); },
                            {"StopBGM", "PlayBGM 1", "PlaySE 1", "StopBGM", "StopBGM", "PlayBGM 3", "StopBGM",
                             "StopBGM", "PlayBGM 4"}},
                    CueCase{"Won",
                            [](GameFlowTest& t) { t.WinAt(5000); },
                            {"StopBGM", "PlayBGM 1", "StopBGM", "PlayBGM 2", "StopBGM", "StopBGM", "PlayBGM 4"}},
                    CueCase{"TimeOver",
                            [](GameFlowTest& t) { t.m_timer.m_dwNow = t.m_flow.StartTick() + kClockLimit; },
                            {"StopBGM", "PlayBGM 1", "PlaySE 1", "StopBGM", "StopBGM", "PlayBGM 4"}},
                    CueCase{"GivenUp",
                            [](GameFlowTest& t) {
                                t.m_prompter.m_answer = PromptAnswer::Yes;
                                t.m_flow.StartOrGiveUp();
                            },
                            {"StopBGM", "PlayBGM 1", "StopBGM", "PlayBGM 4"}}),
    [](const auto& info) { return std::string(info.param.szName); });

TEST(FormatClock, FormatsMinutesSecondsAndHundredths)
{
    // Hundredths are cut, not rounded: 9 ms shows as 00 and 61234 ms as 01:01.23. From 6000000 up
    // to the largest 32-bit value the text is stars.
    const std::vector<std::pair<std::uint32_t, std::string>> cases{
        {0, "00:00.00"},      {9, "00:00.00"},       {10, "00:00.01"},      {61234, "01:01.23"},
        {599999, "09:59.99"}, {5999999, "99:59.99"}, {6000000, "**:**.**"}, {0xFFFFFFFFu, "**:**.**"}};
    for (const auto& [dwTime, strText] : cases) {
        EXPECT_EQ(FormatClock(dwTime), strText) << dwTime;
    }
}

TEST_F(GameFlowTest, FormatClockKeepsTheTextAsTheClock)
{
    // The member function also stores its text, which Clock then returns; the free FormatClock
    // tested above only returns it.
    EXPECT_EQ(m_flow.FormatClock(5999999), "99:59.99");
    EXPECT_EQ(m_flow.Clock(), "99:59.99");
}

// What the laying switch must give: the board a field with a generator of
// its own lays from the same seed, by the shuffle alone or by the no-guess
// laying.
std::vector<int> BoardFromSeed(int nLevel, std::uint32_t dwSeed, bool bNoGuess)
{
    Random15 rng;
    rng.Seed(dwSeed);
    test::EventLog log;
    test::LoggingPainter painter{log};
    MineField field{rng, painter, [](const std::string& s) { ADD_FAILURE() << s; }};
    field.SetLevel(nLevel, kLevelCount);
    if (bNoGuess) {
        // The laying reports whether it achieved a no-guess board. A failure here would make the
        // expected board the wrong kind for the comparison.
        EXPECT_TRUE(field.NewNoGuessBoard().bNoGuess);
    } else {
        // Draws from a freshly seeded generator, so it matches the flow's board only if the flow's
        // laying uses the same draws in the same order.
        field.LayBoard(ShufflePool(rng, field.PoolSize(), field.Geometry().m_nMineNum));
    }
    return field.Board();
}

// Three ways to reach a new board, each with the switch off and on, must give the board that
// BoardFromSeed lays from the same seed.
TEST_F(GameFlowTest, EveryNewBoardFollowsTheLayingSwitch)
{
    struct Place {
        const char* pszName;
        std::function<void(GameFlowTest&)> layNext;
    };
    const Place places[] = {
        {"ChangeLevel", [](GameFlowTest& t) { t.m_flow.ChangeLevel(3); }},
        {"ResetGame", [](GameFlowTest& t) { t.m_flow.ResetGame(); }},
        {"after a loss",
         [](GameFlowTest& t) {
             t.StartPlaying();
             t.Lose();
             // Seeds again just before the two ticks that lay the board, so draws made during the
             // game cannot shift the result.
             t.m_rng.Seed(kSeed);
             t.Tick();
             t.Tick();
         }},
    };
    // Only the first place sets the level itself. The other two lay at the current level, which
    // must be the 3 used for the expected board.
    m_flow.ChangeLevel(3);
    for (const Place& place : places) {
        for (const bool bNoGuess : {false, true}) {
            SCOPED_TRACE(std::string(place.pszName) + (bNoGuess ? " on" : " off"));
            // The switch is read when a board is laid, so it has to be set before layNext.
            m_field.SetNoGuessLaying(bNoGuess);
            m_rng.Seed(kSeed);
            place.layNext(*this);
            EXPECT_EQ(m_field.Board(), BoardFromSeed(3, kSeed, bNoGuess));
            EXPECT_EQ(m_field.Kind(), bNoGuess ? BoardKind::NoGuess : BoardKind::Standard);
            if (bNoGuess) {
                EXPECT_TRUE(test::SolverClearsFromCentre(m_field));
            }
            if (m_flow.State() == gsResetting) {
                // One tick finishes the reset and returns to idle, so the next round can start a
                // game from there.
                Tick();
            }
        }
    }
}

TEST_F(GameFlowTest, TheSwitchLeavesTheBoardInPlayAlone)
{
    m_field.SetNoGuessLaying(true);
    m_flow.ChangeLevel(2);
    StartPlaying();
    const std::vector<int> board = m_field.Board();

    // Turning the switch off in mid-game changes neither the cells nor the kind. It takes effect
    // with the board laid after giving up.
    m_field.SetNoGuessLaying(false);
    EXPECT_EQ(m_field.Board(), board);
    EXPECT_EQ(m_field.Kind(), BoardKind::NoGuess);
    m_prompter.m_answer = PromptAnswer::Yes;
    m_flow.StartOrGiveUp();
    EXPECT_EQ(m_field.Kind(), BoardKind::Standard);
}

// Plays the game in play by hints alone, checking each against the mines;
// on a no-guess board that wins it.
void PlayByHints(GameFlowTest& t)
{
    while (t.m_flow.State() == gsPlaying) {
        const std::optional<Deduction> hint = t.m_flow.Hint();
        // Stops the helper when no hint comes, before the optional is read. A fatal check returns
        // from this function only, so the caller checks for the win itself.
        ASSERT_TRUE(hint.has_value());
        const int v = t.m_field.Cell(hint->nIndex);
        ASSERT_EQ(HoldsMine(v), hint->bMine) << hint->nIndex;
        ASSERT_NE(StateOf(v), csOpened);
        // A hint about a mine is followed with a flag, one about a safe cell by opening it.
        t.Click(hint->bMine ? mbRight : mbLeft, {t.Geo().ColumnOf(hint->nIndex), t.Geo().RowOf(hint->nIndex)});
    }
}

TEST_F(GameFlowTest, HintsComeOnlyInPlayAndEachIsBorneOutByTheBoard)
{
    m_field.SetNoGuessLaying(true);
    m_flow.ChangeLevel(2);
    EXPECT_FALSE(m_flow.Hint().has_value());
    // Asking outside a game gives nothing and does not count as using a hint.
    EXPECT_FALSE(m_flow.HintUsed());
    StartPlaying();
    EXPECT_FALSE(m_flow.HintUsed());

    PlayByHints(*this);
    EXPECT_EQ(m_flow.State(), gsWon);
    EXPECT_TRUE(m_flow.HintUsed());
    EXPECT_FALSE(m_flow.Hint().has_value());

    // After a win the three ticks play the music, hand over the record and return to idle, where a
    // new game can start and clear the hint mark.
    Tick();
    Tick();
    Tick();
    ASSERT_EQ(m_flow.State(), gsIdle);
    StartPlaying();
    EXPECT_FALSE(m_flow.HintUsed());
}

// The records learn the kind of board the game began on, not the switch's
// state at its end, and that a hint helped.
TEST_F(GameFlowTest, AWinNamesItsBoardsKindAndAHint)
{
    const struct {
        bool bNoGuess;
        bool bHint;
        const char* pszRecords;
    } cases[] = {
        {false, false, "Records 2 1000"},
        {true, false, "Records 2 1000 no-guess"},
        {true, true, "Records 2 1000 no-guess hinted"},
        {false, true, "Records 2 1000 hinted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszRecords);
        m_field.SetNoGuessLaying(c.bNoGuess);
        m_flow.ChangeLevel(2);
        StartPlaying();
        // Flipped after the start, so a flow that read the switch at the end of the game would
        // name the wrong kind.
        m_field.SetNoGuessLaying(!c.bNoGuess);
        if (c.bHint) {
            // A plain board may need a guess at once: clear the view of it
            // until a hint shows, as a player would.
            std::optional<Deduction> hint = m_flow.Hint();
            for (const Cell& cell : CellsWhere(IsClosedSafe)) {
                if (hint) {
                    break;
                }
                // The list was made before any click, and opening one cell may flood others, so
                // the value is checked again.
                if (Value(cell) < cvMine) {
                    Click(mbLeft, cell);
                    // Getting a hint is enough to mark the game as hinted; it need not be
                    // followed.
                    hint = m_flow.Hint();
                }
            }
            ASSERT_TRUE(hint.has_value());
        }
        // Finishes the game from wherever the hint search left it, since the helper picks up only
        // the cells still closed. Level 2 and 1000 ms give the "2 1000" of the record.
        WinAt(1000);
        Tick();
        m_log.clear();
        Tick();
        EXPECT_EQ(Events().front(), c.pszRecords);
        // The third tick brings the flow back to idle, ready for the next case to change the level
        // and start.
        Tick();
    }
}

} // namespace
} // namespace kov
