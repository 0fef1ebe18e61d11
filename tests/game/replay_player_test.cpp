/*
 * Plays a game on the fixture's flow, takes the FinishedGame it kept and runs that through a
 * ReplayPlayer, then compares both ends by board, time, last clock text and sound cues. The order
 * of calls matters: Begin, then At before each press to set its time, then KeepBoard while the
 * flow still holds the ended board. Replay can then be repeated on the same record with different
 * step sizes.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "finished_game_fixture.h"
#include "game/clock_text.h"
#include "game/replay_player.h"

namespace kov {
namespace {

using test::Cell;
using test::EventLog;

// A level-0 game played on the fixture's flow, its clock ticking every
// 50 ms as a steady timer does, then played again on a field and screen
// of its own.
class ReplayPlayerTest : public test::FinishedGameTest {
public:
    // The game's clock moved on to dwElapsed, every tick on the way taken.
    void At(std::uint32_t dwElapsed)
    {
        // Takes the ticks that fall due on the way: At(1234) after Begin ticks at 50, 100 and so
        // on up to 1200. m_dwNextTick then stays at 1250 for the next call, so times must not go
        // down within a game.
        while (m_dwNextTick <= dwElapsed) {
            m_timer.m_dwNow = m_flow.StartTick() + m_dwNextTick;
            m_flow.Tick();
            m_dwNextTick += 50;
        }
        // Leaves the clock between two ticks. A press now is made at 1234 while the last tick was
        // at 1200, a difference the replay has to reproduce.
        m_timer.m_dwNow = m_flow.StartTick() + dwElapsed;
    }
    void Begin()
    {
        StartPlaying();
        // StartTick belongs to the new game, so the ticks are counted from its start again.
        m_dwNextTick = 50;
    }
    // The board as the game ended; the flow lays a new one after it.
    void KeepBoard() { m_endBoard = m_field.Board(); }
    // Needs at least one finished game, as back() on an empty vector is undefined. The reference
    // may dangle once another game is kept.
    const FinishedGame& Played() const { return m_kept.m_games.back(); }

    static std::string LastClock(const EventLog& log)
    {
        // Searches from the end and accepts both ways of putting up the clock. The text after the
        // first space is returned, so "ShowClock 00:01.20" gives "00:01.20"; a log without a clock
        // gives an empty string.
        const auto it = std::find_if(log.rbegin(), log.rend(), [](const std::string& s) {
            return s.rfind("ShowClock ", 0) == 0 || s.rfind("DrawClock ", 0) == 0;
        });
        return it == log.rend() ? "" : it->substr(it->find(' ') + 1);
    }
    void Replay(const FinishedGame& game, std::uint32_t dwStep)
    {
        m_replayLog.clear();
        m_player.Begin(game);
        // The bound turns a replay that never ends into a failed IsOver check instead of a hanging
        // test.
        for (int n = 0; n < 100000000 && !m_player.IsOver(); ++n) {
            m_player.Advance(dwStep);
        }
    }

    std::uint32_t m_dwNextTick = 50;
    std::vector<int> m_endBoard;

    EventLog m_replayLog;
    Random15 m_replayRng;
    test::LoggingPainter m_replayPainter{m_replayLog};
    MineField m_replayField{m_replayRng, m_replayPainter, [](const std::string& s) { ADD_FAILURE() << s; }};
    test::RecordingScreen m_replayScreen{m_replayLog};
    test::RecordingSound m_replaySound{m_replayLog};
    // Declared last, because it is built from the field, screen and sound above it.
    ReplayPlayer m_player{m_replayField, m_replayScreen, m_replaySound};
};

TEST_F(ReplayPlayerTest, MakesEachPressAtItsTimeWithTheClockAsItWas)
{
    Begin();
    const std::vector<Cell> mines = CellsWhere(IsMine);
    At(1234);
    Click(mbRight, mines[0]);
    At(3777);
    Click(mbLeft, mines[1]);
    KeepBoard();
    const std::string strLastClock = LastClock(m_log);

    m_player.Begin(Played());
    EXPECT_EQ(m_player.Time(), 0u);
    EXPECT_EQ(LastClock(m_replayLog), "00:00.00");
    // The centre is open before time has moved, so the opening belongs to Begin and not to the
    // first press.
    EXPECT_EQ(StateOf(m_replayField.Cell(Geo().Index(0, 0))), csOpened);
    // One millisecond short of the press at 1234: the mine is still closed and the clock shows the
    // tick of 1200.
    m_player.Advance(1233);
    EXPECT_EQ(LastClock(m_replayLog), "00:01.20");
    EXPECT_EQ(StateOf(m_replayField.Cell(Geo().Index(mines[0].first, mines[0].second))), csClosed);
    m_player.Advance(1);
    EXPECT_EQ(m_player.Time(), 1234u);
    EXPECT_EQ(StateOf(m_replayField.Cell(Geo().Index(mines[0].first, mines[0].second))), csFlag);
    EXPECT_FALSE(m_player.IsOver());
    // 1234 + 2542 = 3776, again one millisecond early, so neither the end nor its sound may have
    // come yet.
    m_player.Advance(2542);
    EXPECT_FALSE(m_player.IsOver());
    EXPECT_TRUE(m_replaySound.m_cues.empty());
    m_player.Advance(1);
    EXPECT_TRUE(m_player.IsOver());
    EXPECT_EQ(m_player.Time(), 3777u);
    EXPECT_EQ(m_replayField.Board(), m_endBoard);
    EXPECT_EQ(LastClock(m_replayLog), strLastClock);
    EXPECT_EQ(m_replaySound.m_cues, EventLog{"PlaySE 1"});
}

struct EndCase {
    const char* szName;
    // A plain function pointer, so the lambdas below capture nothing and reach the game through
    // the fixture passed in. Each has to call KeepBoard itself, as the right moment differs from
    // one ending to another.
    void (*pPlay)(ReplayPlayerTest&);
    GameResult result;
    EventLog cues; // what the replay lets through to the sound
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.szName; }

class ReplayEndTest : public ReplayPlayerTest, public testing::WithParamInterface<EndCase> {};

// The end, whole steps or a millisecond at a time: the board cell by cell,
// the clock's text and the time as the game left them, with no music.
TEST_P(ReplayEndTest, EndsAsTheGameDidInBigAndSmallSteps)
{
    Begin();
    GetParam().pPlay(*this);
    const std::string strLastClock = LastClock(m_log);
    ASSERT_EQ(m_kept.m_games.size(), 1u);
    const FinishedGame game = Played();
    ASSERT_EQ(game.result, GetParam().result);

    // A step may run far past the end: the won game's last press is at 2345, yet the first step
    // asks for 7000000. Time must still stop at the game's own time, and presses skipped over must
    // still be made.
    for (const std::uint32_t dwStep : {7000000u, 16u * 8u, 1u}) {
        SCOPED_TRACE(dwStep);
        // Replay clears m_replayLog but not the sound's own list, so cues from the step size
        // before would add up.
        m_replaySound.m_cues.clear();
        Replay(game, dwStep);
        EXPECT_TRUE(m_player.IsOver());
        EXPECT_EQ(m_player.Time(), game.dwTime);
        EXPECT_EQ(m_replayField.Board(), m_endBoard);
        EXPECT_EQ(LastClock(m_replayLog), strLastClock);
        EXPECT_EQ(m_replaySound.m_cues, GetParam().cues);
    }
}

// Makes all its presses at the one time dwElapsed and hands back the mine left without a flag.
// Flagging that one later wins the game, which lets the caller choose the winning time.
void OpenSafeCellsAndFlagMinesButOneAt(ReplayPlayerTest& t, std::uint32_t dwElapsed, Cell& lastMine)
{
    t.At(dwElapsed);
    lastMine = t.OpenSafeCellsAndFlagAllMinesButOne();
}

INSTANTIATE_TEST_SUITE_P(Ends, ReplayEndTest,
                         testing::Values(EndCase{"Won",
                                                 [](ReplayPlayerTest& t) {
                                                     Cell last;
                                                     OpenSafeCellsAndFlagMinesButOneAt(t, 800, last);
                                                     // The win falls 45 ms after the tick of 2300, so the
                                                     // end does not coincide with a tick.
                                                     t.At(2345);
                                                     t.Click(mbRight, last);
                                                     t.KeepBoard();
                                                 },
                                                 GameResult::Won,
                                                 {}},
                                         EndCase{"Lost",
                                                 [](ReplayPlayerTest& t) {
                                                     t.At(1001);
                                                     t.Click(mbLeft, t.CellsWhere(ReplayPlayerTest::IsMine).front());
                                                     t.KeepBoard();
                                                 },
                                                 GameResult::Lost,
                                                 {"PlaySE 1"}},
                                         // The machine slept: the clock jumped past the limit.
                                         EndCase{"TimeOverAfterAJump",
                                                 [](ReplayPlayerTest& t) {
                                                     t.At(900);
                                                     t.Click(mbRight, t.CellsWhere(ReplayPlayerTest::IsMine).front());
                                                     // The board is taken while the message is up, before
                                                     // the flow goes on to a new one.
                                                     t.m_window.m_onModal = [&t] { t.KeepBoard(); };
                                                     // No ticks are taken between 900 and this point, so
                                                     // a single tick meets a clock already 777 ms past
                                                     // the limit.
                                                     t.m_timer.m_dwNow = t.m_flow.StartTick() + kClockLimit + 777;
                                                     t.m_flow.Tick();
                                                 },
                                                 GameResult::TimeOver,
                                                 {"PlaySE 1"}},
                                         EndCase{"GivenUpAtATick",
                                                 [](ReplayPlayerTest& t) {
                                                     t.At(1500);
                                                     t.Click(mbRight, t.CellsWhere(ReplayPlayerTest::IsMine).front());
                                                     // 4000 is a multiple of 50, so its tick is taken
                                                     // before the game is given up.
                                                     t.At(4000);
                                                     // Kept before the question is asked, since the
                                                     // answer Yes ends the game and leads on to a new
                                                     // board.
                                                     t.KeepBoard();
                                                     t.m_prompter.m_answer = PromptAnswer::Yes;
                                                     t.m_flow.StartOrGiveUp();
                                                 },
                                                 GameResult::GaveUp,
                                                 {}}),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.szName); });

// The clock ran past the limit and the winning press came before a tick
// noticed: the history logs the press at its time, a replay file at the
// game's. Both play to the same win at the last time a record holds.
TEST_F(ReplayPlayerTest, AWinAfterTheLimitEndsTheSameFromEitherForm)
{
    Begin();
    Cell last;
    OpenSafeCellsAndFlagMinesButOneAt(*this, 700, last);
    At(5000);
    // The clock is set without a tick, so the flow has not seen the limit and still takes the
    // press as part of the game.
    m_timer.m_dwNow = m_flow.StartTick() + kClockLimit + 3000;
    Click(mbRight, last);
    KeepBoard();
    const FinishedGame logged = Played();
    ASSERT_EQ(logged.result, GameResult::Won);
    ASSERT_EQ(logged.dwTime, kLateWinTime);
    // The press keeps its real time although the game's time is held at kLateWinTime, so the last
    // press lies after the end of its own game.
    ASSERT_EQ(logged.presses.back().dwTime, kClockLimit + 3000);
    FinishedGame clamped = logged;
    // Only the last press differs between the two records, so a different ending could come from
    // nothing else.
    clamped.presses.back().dwTime = kLateWinTime;

    for (const FinishedGame& game : {logged, clamped}) {
        Replay(game, 60000);
        EXPECT_TRUE(m_player.IsOver());
        EXPECT_EQ(m_player.Time(), kLateWinTime);
        EXPECT_EQ(m_replayField.Board(), m_endBoard);
        // The expected text is worked out from kLateWinTime and not read from the played game's
        // log as in the tests above.
        EXPECT_EQ(LastClock(m_replayLog), FormatClock(kLateWinTime));
    }
}

} // namespace
} // namespace kov
