/*
 * Drives the flow's SetAway and checks that being away pauses a game in play and nothing else: the
 * timer stops, the cells are drawn covered, and on return StartTick moves on by the time away.
 * AwayTest starts a game and keeps its start tick and board, which ExpectResumedAfter compares
 * with the state after the return. Hooks on the prompter and the window call SetAway while a
 * question or message is showing, to cover the ways these can overlap. The last suite goes away
 * and comes back once in each of the fixture's states.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/clock_text.h"
#include "game_flow_fixture.h"

namespace kov {
namespace {

using test::AllStates;
using test::EventLog;
using test::GameFlowTest;
using test::StateCase;
using test::StateName;

class AwayTest : public GameFlowTest {
protected:
    void SetUp() override
    {
        StartPlaying();
        // Puts the game 1000 ms in, the base for the clock text that ExpectResumedAfter expects.
        m_timer.m_dwNow = m_flow.StartTick() + 1000;
        m_dwStart = m_flow.StartTick();
        m_board = m_field.Board();
        m_log.clear();
    }

    // Play is back as it was: the clock runs on from where it stood, as if
    // the dwAwayMs had not passed, and the board shows as before.
    void ExpectResumedAfter(std::uint32_t dwAwayMs)
    {
        EXPECT_FALSE(m_flow.IsPaused());
        EXPECT_EQ(m_flow.State(), gsPlaying);
        // Elapsed time is the present tick less StartTick, so moving the start by the time away
        // cancels it: 60000 ms away leaves the clock at 1000 ms.
        EXPECT_EQ(m_flow.StartTick(), m_dwStart + dwAwayMs);
        EXPECT_TRUE(m_timer.IsRunning());
        EXPECT_EQ(m_timer.m_nInterval, 50);
        EXPECT_EQ(m_field.Board(), m_board);
        m_log.clear();
        Tick();
        // The 1000 ms played before the pause and one interval of 50 make 1050 ms, shown as
        // 00:01.05. Time away that leaked into the clock would show here.
        EXPECT_EQ(Events(), (EventLog{"ShowClock 00:01.05"}));
    }

    // Cells drawn covered by one hiding (every play cell) and the restoring
    // after it (the cells still closed).
    int CoveredByOnePause() const { return Geo().m_nCellNum + static_cast<int>(CellsWhere(IsOpenable).size()); }

    std::uint32_t m_dwStart = 0;
    std::vector<int> m_board;
};

TEST_F(AwayTest, StopsTheClockHidesTheBoardAndGivesBothBack)
{
    m_flow.SetAway(true);
    EXPECT_TRUE(m_flow.IsPaused());
    EXPECT_FALSE(m_timer.IsRunning());
    EXPECT_EQ(Events(), (EventLog{"Present"}));
    EXPECT_EQ(CellsDrawnWith(scCovered), Geo().m_nCellNum);

    m_timer.m_dwNow += 60000;
    m_flow.SetAway(false);
    EXPECT_EQ(Events(), (EventLog{"Present", "Present"}));
    EXPECT_EQ(CellsDrawnWith(scCovered), CoveredByOnePause());
    ExpectResumedAfter(60000);
}

TEST_F(AwayTest, PressesWhileAwayChangeNothing)
{
    m_flow.SetAway(true);
    m_log.clear();
    for (const test::Cell& c : test::InteriorCells(Geo())) {
        Click(mbLeft, c);
        Click(mbRight, c);
    }
    m_flow.Press(mbLeft, 500, 340);
    EXPECT_TRUE(Events().empty());
    m_flow.SetAway(false);
    // The test's clock did not move while away, so the start tick has to be exactly the old one.
    ExpectResumedAfter(0);
}

// The give-up question deactivates the window while it shows, and its end
// and the window's coming back arrive in either order: one pause, one
// hidden board, and play goes on only when both are over.
struct OverlapCase {
    const char* szName;
    // True when SetAway(false) arrives while the question is still open, false when it arrives
    // after the answer.
    bool bBackBeforeTheAnswer;
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.szName; }

class OverlapTest : public AwayTest, public testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapTest, AQuestionAndAnAbsenceMakeOnePause)
{
    m_prompter.m_answer = PromptAnswer::No;
    // Runs while the question is open. The pause begins with the question, so the 3000 ms before
    // the window goes away count as paused just like the 4000 ms after.
    m_prompter.m_onAsk = [this] {
        m_timer.m_dwNow += 3000;
        m_flow.SetAway(true);
        m_timer.m_dwNow += 4000;
        if (GetParam().bBackBeforeTheAnswer) {
            m_flow.SetAway(false);
            EXPECT_TRUE(m_flow.IsPaused()) << "resumed under the open question";
            EXPECT_FALSE(m_timer.IsRunning());
        }
    };
    m_flow.StartOrGiveUp();
    // The answer is in but the window is still away, so the pause has to hold until
    // SetAway(false).
    if (!GetParam().bBackBeforeTheAnswer) {
        EXPECT_TRUE(m_flow.IsPaused()) << "resumed while the window is still away";
        EXPECT_FALSE(m_timer.IsRunning());
        m_timer.m_dwNow += 5000;
        m_flow.SetAway(false);
    }
    EXPECT_EQ(CellsDrawnWith(scCovered), CoveredByOnePause()) << "hidden more than once";
    // 3000 + 4000 = 7000 ms when the answer comes last; the other order adds the 5000 ms spent
    // away after it, making 12000.
    ExpectResumedAfter(GetParam().bBackBeforeTheAnswer ? 7000 : 12000);
}

INSTANTIATE_TEST_SUITE_P(Orders, OverlapTest,
                         testing::Values(OverlapCase{"BackBeforeTheAnswer", true},
                                         OverlapCase{"BackAfterTheAnswer", false}),
                         [](const testing::TestParamInfo<OverlapCase>& info) {
                             return std::string(info.param.szName);
                         });

TEST_F(AwayTest, GivingUpWhileAwayLeavesNothingToResume)
{
    m_prompter.m_answer = PromptAnswer::Yes;
    m_prompter.m_onAsk = [this] { m_flow.SetAway(true); };
    m_flow.StartOrGiveUp();
    ASSERT_EQ(m_flow.State(), gsResetting);
    EXPECT_FALSE(m_flow.IsPaused());
    m_log.clear();
    m_flow.SetAway(false);
    EXPECT_TRUE(m_log.empty());
    // The resetting state runs on an interval of 1. A resume here would bring back the playing
    // interval of 50 and restart a game that is over.
    EXPECT_EQ(m_timer.m_nInterval, 1);
    Tick();
    EXPECT_EQ(m_flow.State(), gsIdle);
}

TEST_F(AwayTest, TheTimeOverMessageKeepsTheMinesInView)
{
    // Runs while the time-over message is up. The game has ended by then, so going away must
    // neither pause it nor cover the mines just shown.
    m_window.m_onModal = [this] {
        m_log.clear();
        m_flow.SetAway(true);
        EXPECT_TRUE(m_log.empty());
        EXPECT_FALSE(m_flow.IsPaused());
    };
    m_timer.m_dwNow = m_flow.StartTick() + kClockLimit;
    Tick();
    ASSERT_EQ(m_flow.State(), gsResetting);
    m_log.clear();
    m_flow.SetAway(false);
    EXPECT_TRUE(m_log.empty());
    Tick();
    EXPECT_EQ(m_flow.State(), gsIdle);
}

class AwayInEveryStateTest : public GameFlowTest, public testing::WithParamInterface<StateCase> {};

TEST_P(AwayInEveryStateTest, PausesOnlyInPlay)
{
    const StateCase& c = GetParam();
    c.pSetup(*this);
    const std::vector<int> board = m_field.Board();
    // Some states may run the timer and others not, so the state's own setting is the measure for
    // what must be left alone or given back.
    const bool bRunning = m_timer.IsRunning();
    m_log.clear();
    m_flow.SetAway(true);
    const bool bInPlay = c.state == gsPlaying;
    EXPECT_EQ(m_flow.IsPaused(), bInPlay);
    EXPECT_EQ(m_log.empty(), !bInPlay);
    // In play the timer must have stopped; in the other states it must be as it was before.
    EXPECT_EQ(m_timer.IsRunning(), bRunning && !bInPlay);
    m_log.clear();
    m_flow.SetAway(false);
    EXPECT_EQ(m_log.empty(), !bInPlay);
    EXPECT_FALSE(m_flow.IsPaused());
    EXPECT_EQ(m_timer.IsRunning(), bRunning);
    EXPECT_EQ(m_field.Board(), board);
    EXPECT_EQ(m_flow.State(), c.state);
}

INSTANTIATE_TEST_SUITE_P(States, AwayInEveryStateTest, AllStates(), StateName);

} // namespace
} // namespace kov
