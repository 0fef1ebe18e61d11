#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "finished_game_fixture.h"
#include "game/clock_text.h"
#include "game/keyboard_play.h"

namespace kov {
namespace {

using test::Cell;
using test::FinishedGameTest;
using test::SecondsNow;

struct EndCase {
    const char* szName;
    void (*pEnd)(FinishedGameTest&);
    GameResult result;
    std::uint32_t dwTime;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.szName; }

class EveryEndTest : public FinishedGameTest, public testing::WithParamInterface<EndCase> {};

TEST_P(EveryEndTest, HandsOverOneGameWithItsBoardAndTime)
{
    const std::int64_t nBefore = SecondsNow();
    StartPlaying();
    std::vector<std::uint8_t> laid;
    for (const int v : m_field.LaidPool()) {
        laid.push_back(v == cvMine ? 1 : 0);
    }
    GetParam().pEnd(*this);
    TickToIdle();

    ASSERT_EQ(m_kept.m_games.size(), 1u);
    const FinishedGame& game = m_kept.m_games.front();
    EXPECT_EQ(game.result, GetParam().result);
    EXPECT_EQ(game.dwTime, GetParam().dwTime);
    EXPECT_EQ(game.nLevel, 0);
    EXPECT_EQ(game.kind, BoardKind::Standard);
    EXPECT_EQ(game.mines, laid);
    EXPECT_EQ(std::count(game.mines.begin(), game.mines.end(), 1), Geo().m_nMineNum);
    EXPECT_GE(game.nEndedAt, nBefore);
    EXPECT_LE(game.nEndedAt, SecondsNow());
    EXPECT_FALSE(game.bRetry);
    EXPECT_FALSE(game.bHinted);
}

INSTANTIATE_TEST_SUITE_P(Ends, EveryEndTest,
                         testing::Values(EndCase{"Won", [](FinishedGameTest& t) { t.WinAt(2000); }, GameResult::Won,
                                                 2000},
                                         EndCase{"Lost",
                                                 [](FinishedGameTest& t) {
                                                     t.m_timer.m_dwNow = t.m_flow.StartTick() + 1500;
                                                     t.Lose();
                                                 },
                                                 GameResult::Lost, 1500},
                                         EndCase{"TimeOver",
                                                 [](FinishedGameTest& t) {
                                                     t.m_timer.m_dwNow = t.m_flow.StartTick() + kClockLimit - 50;
                                                     t.Tick();
                                                 },
                                                 GameResult::TimeOver, kClockLimit},
                                         // The question takes seven seconds the clock does not count.
                                         EndCase{"GaveUp",
                                                 [](FinishedGameTest& t) {
                                                     t.m_timer.m_dwNow = t.m_flow.StartTick() + 3000;
                                                     t.m_prompter.m_answer = PromptAnswer::Yes;
                                                     t.m_prompter.m_onAsk = [&t] { t.Later(7000); };
                                                     t.m_flow.StartOrGiveUp();
                                                 },
                                                 GameResult::GaveUp, 3000}),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.szName); });

TEST_F(FinishedGameTest, NothingHandedOverWhileTheGameGoesOnOrWhenGivingUpIsRefused)
{
    StartPlaying();
    Click(mbRight, {0, -3});
    m_flow.StartOrGiveUp(); // the question, answered no
    Tick();
    EXPECT_EQ(m_flow.State(), gsPlaying);
    EXPECT_TRUE(m_kept.m_games.empty());
}

// Ring 2 mined: the centre's opening ends at ring 1, and one opening runs
// along the wall with ring 3's numbers: 3BV 1, counted by hand. (0,-3) is a
// 1 with (0,-2) its only mine; (0,-1) a 3 under (-1,-2), (0,-2), (1,-2).
TEST_F(FinishedGameTest, ScriptedGameLogsEveryPressAndItsFigures)
{
    m_flow.SetChording(true);
    KeyboardPlay keys(m_flow, m_field);
    PlayBoard(test::Ring(Geo(), 2));

    Later(1000);
    Click(mbLeft, {0, -3}); // opens the 1 alone
    // Five seconds away from the window: not on the game's clock.
    m_flow.SetAway(true);
    Later(5000);
    m_flow.SetAway(false);
    Later(1000);
    Click(mbRight, {0, -2}); // a flag
    Later(1000);
    Click(mbMiddle, {0, -3}); // a chord: the wall's zeros flood the rest
    ASSERT_TRUE(m_flow.Hint().has_value());
    keys.KeyDown(PlayKey::Up); // shows the cursor at the centre
    Later(1000);
    keys.KeyDown(PlayKey::Open); // Space on the open centre: nothing
    Later(1000);
    keys.KeyDown(PlayKey::Mark); // F on it: nothing
    Later(1000);
    Click(mbMiddle, {1, -2}); // a flag from the middle button
    Later(1000);
    Click(mbLeft, {1, -2}); // a flagged cell does not open
    Later(500);
    Click(mbMiddle, {0, -1}); // two flags by a 3: no chord, and no mark on an open cell
    Later(500);
    Click(mbLeft, {-1, -2}); // a mine
    ASSERT_EQ(m_flow.State(), gsLost);

    ASSERT_EQ(m_kept.m_games.size(), 1u);
    const FinishedGame& game = m_kept.m_games.front();
    const std::vector<LoggedPress> expected{
        {1000, LoggedButton::Left, PressEffect::Opened, 0, -3},
        {2000, LoggedButton::Right, PressEffect::Marked, 0, -2},
        {3000, LoggedButton::Middle, PressEffect::Chorded, 0, -3},
        {4000, LoggedButton::Left, PressEffect::Nothing, 0, 0},
        {5000, LoggedButton::Right, PressEffect::Nothing, 0, 0},
        {6000, LoggedButton::Middle, PressEffect::Marked, 1, -2},
        {7000, LoggedButton::Left, PressEffect::Nothing, 1, -2},
        {7500, LoggedButton::Middle, PressEffect::Nothing, 0, -1},
        {8000, LoggedButton::Left, PressEffect::Opened, -1, -2},
    };
    EXPECT_EQ(game.presses, expected);
    EXPECT_EQ(game.figures, (GameFigures{1, 1, 9, 5}));
    EXPECT_EQ(game.result, GameResult::Lost);
    EXPECT_EQ(game.dwTime, 8000u);
    EXPECT_TRUE(game.bHinted);
}

// Rings 2 and 4 mined: ring 3's 18 numbers stand alone, 3BV 18 by hand.
TEST_F(FinishedGameTest, LostGameCountsWhatItSolved)
{
    PlayBoard(test::Rings(Geo(), {2, 4}));
    for (const Cell& c : {Cell{0, -3}, Cell{3, -2}, Cell{-3, 1}, Cell{1, -3}, Cell{0, 3}}) {
        Click(mbLeft, c);
    }
    Click(mbLeft, {0, 3}); // again: nothing
    Click(mbLeft, {0, -2});

    ASSERT_EQ(m_kept.m_games.size(), 1u);
    EXPECT_EQ(m_kept.m_games.front().figures, (GameFigures{18, 5, 7, 6}));
}

} // namespace
} // namespace kov
