/*
 * Plays the game through KeyboardPlay and checks where the cursor goes and what the keys do to the
 * game. The key handler works on the same flow and field that the base fixture owns, so its
 * effects can be read from the log, the board values and the flow state. The first arrow only
 * shows the cursor; later ones move it, and the open and mark keys act on the cell under it. One
 * test plays a second game with clicks alongside and compares the two after each key.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/keyboard_play.h"
#include "game_flow_fixture.h"

namespace kov {
namespace {

using test::Cell;
using test::EventLog;
using test::GameFlowTest;

class KeyboardPlayTest : public GameFlowTest {
protected:
    void Keys(const std::vector<PlayKey>& keys)
    {
        for (const PlayKey key : keys) {
            m_keys.KeyDown(key);
        }
    }
    Cell Cursor() const { return {m_keys.CursorColumn(), m_keys.CursorRow()}; }

    // Built from the flow and field of the base fixture, which are constructed before it and
    // outlive it.
    KeyboardPlay m_keys{m_flow, m_field};
};

TEST_F(KeyboardPlayTest, TheFirstArrowShowsTheCursorAtTheCentre)
{
    EXPECT_FALSE(m_keys.CursorShown());
    m_keys.KeyDown(PlayKey::Left);
    EXPECT_TRUE(m_keys.CursorShown());
    EXPECT_EQ(Cursor(), (Cell{0, 0}));
    m_keys.KeyDown(PlayKey::Left);
    EXPECT_EQ(Cursor(), (Cell{-1, 0}));
    // Nothing is drawn for it in the game: the window draws the cursor.
    EXPECT_TRUE(m_log.empty());
}

struct WalkCase {
    const char* szName;
    Cell start;
    PlayKey key;
    // The cell where the cursor must stand once further presses of the key no longer move it.
    Cell wallStop;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.szName; }

class WalkTest : public KeyboardPlayTest, public testing::WithParamInterface<WalkCase> {};

// Each step goes to a neighbour (odd columns sit half a cell lower, so a
// sideways walk zig-zags), and the walk ends at the last interior cell.
TEST_P(WalkTest, StepsToNeighboursAndStopsAtTheWall)
{
    const WalkCase& c = GetParam();
    // This press only shows the cursor at the centre, so the loops below start from (0,0) and each
    // of their presses counts as one step.
    m_keys.KeyDown(PlayKey::Up);
    // Rows come first, then columns. For a start of (0,-4), k runs 0, -1, -2, -3, which gives four
    // Up presses, and the column loop does nothing.
    for (int k = 0; k != c.start.second; k += c.start.second < 0 ? -1 : 1) {
        m_keys.KeyDown(c.start.second < 0 ? PlayKey::Up : PlayKey::Down);
    }
    for (int j = 0; j != c.start.first; j += c.start.first < 0 ? -1 : 1) {
        m_keys.KeyDown(c.start.first < 0 ? PlayKey::Left : PlayKey::Right);
    }
    ASSERT_EQ(Cursor(), c.start);
    // With radius 5 this makes 12 presses, more than the 8 steps from one side of the interior to
    // the other, so the last ones push against the wall.
    for (int nStep = 0; nStep < 2 * Geo().m_nRadius + 2; ++nStep) {
        const Cell before = Cursor();
        m_keys.KeyDown(c.key);
        // A press that moves nothing is accepted here; a walk that stops too early is caught by
        // the comparison after the loop.
        if (Cursor() != before) {
            EXPECT_EQ(test::HexDistance(before, Cursor()), 1) << nStep;
            EXPECT_LT(test::HexDistance(Cursor(), {0, 0}), Geo().m_nRadius);
        }
    }
    EXPECT_EQ(Cursor(), c.wallStop);
}

// The stops follow from radius 5, where interior cells lie at most 4 steps from the centre. Four
// columns out, two rows up is still 4 steps away, but a third row would make it 5, which is wall.
INSTANTIATE_TEST_SUITE_P(Directions, WalkTest,
                         testing::Values(WalkCase{"UpFromTheCentre", {0, 0}, PlayKey::Up, {0, -4}},
                                         WalkCase{"DownFromTheCentre", {0, 0}, PlayKey::Down, {0, 4}},
                                         WalkCase{"LeftFromTheCentre", {0, 0}, PlayKey::Left, {-4, 0}},
                                         WalkCase{"RightFromTheCentre", {0, 0}, PlayKey::Right, {4, 0}},
                                         // Along the top, the hexagon's slanted sides stop it early.
                                         WalkCase{"LeftAlongTheTop", {0, -4}, PlayKey::Left, {-1, -4}},
                                         WalkCase{"RightAlongTheTop", {0, -4}, PlayKey::Right, {1, -4}},
                                         WalkCase{"UpOnTheLeftSide", {-4, 0}, PlayKey::Up, {-4, -2}},
                                         WalkCase{"DownOnTheLeftSide", {-4, 0}, PlayKey::Down, {-4, 2}}),
                         [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.szName); });

// What the keys do must be what the mouse does on the same cell: a twin
// game played with clicks on the cursor's cells draws, sounds and ends the
// same, call for call.
TEST_F(KeyboardPlayTest, SpaceAndFActAsLeftAndRightPressesOnTheCursorsCell)
{
    test::TwinGame twin;
    m_flow.SetChording(true);
    twin.m_flow.SetChording(true);
    const std::vector<PlayKey> walk{PlayKey::Right, PlayKey::Right, PlayKey::Open, PlayKey::Down,  PlayKey::Down,
                                    PlayKey::Down,  PlayKey::Mark,  PlayKey::Open, PlayKey::Left,  PlayKey::Left,
                                    PlayKey::Open,  PlayKey::Up,    PlayKey::Mark, PlayKey::Mark,  PlayKey::Right,
                                    PlayKey::Open,  PlayKey::Up,    PlayKey::Up,   PlayKey::Open,  PlayKey::Left,
                                    PlayKey::Up,    PlayKey::Open,  PlayKey::Mark, PlayKey::Right, PlayKey::Right,
                                    PlayKey::Right, PlayKey::Open,  PlayKey::Down, PlayKey::Open,  PlayKey::Open};
    int nPresses = 0;
    for (const PlayKey key : walk) {
        // Both games get the tick, or their states would part before the comparison below.
        if (m_flow.State() == gsStarting) {
            Tick();
            twin.Tick();
        }
        m_keys.KeyDown(key);
        // Arrows have no counterpart in the twin, so the comparison after an arrow also proves
        // that moving the cursor changes neither log, board nor state.
        if (key == PlayKey::Open || key == PlayKey::Mark) {
            twin.Click(key == PlayKey::Open ? mbLeft : mbRight, Cursor());
            ++nPresses;
        }
        ASSERT_EQ(m_log, twin.m_log) << nPresses << " presses";
        ASSERT_EQ(m_field.Board(), twin.m_field.Board());
        ASSERT_EQ(m_flow.State(), twin.m_flow.State());
    }
    // The walk started a game and went on playing it.
    EXPECT_NE(m_flow.State(), gsIdle);
    // Cells less mines less the closed count is the number of cells opened. The first opening at
    // the centre accounts for seven, so more than seven means later keys opened cells too.
    EXPECT_GT(Geo().m_nCellNum - Geo().m_nMineNum - m_field.ClosedNum(), 7);
}

TEST_F(KeyboardPlayTest, OpenAndMarkDoNothingWhileTheCursorIsHidden)
{
    StartPlaying();
    // The first Down shows the cursor at (0,0) and the second moves it to (0,1), the cell it must
    // return to.
    m_keys.KeyDown(PlayKey::Down);
    m_keys.KeyDown(PlayKey::Down);
    m_keys.HideCursor();
    const std::vector<int> board = m_field.Board();
    m_log.clear();
    Keys({PlayKey::Open, PlayKey::Mark});
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(m_field.Board(), board);
    // It comes back where it was.
    m_keys.KeyDown(PlayKey::Up);
    EXPECT_TRUE(m_keys.CursorShown());
    EXPECT_EQ(Cursor(), (Cell{0, 1}));
}

TEST_F(KeyboardPlayTest, ANewLevelTakesTheCursorBackToTheCentre)
{
    // Three presses make two moves, because the first one only shows the cursor.
    Keys({PlayKey::Down, PlayKey::Down, PlayKey::Down});
    ASSERT_EQ(Cursor(), (Cell{0, 2}));
    m_flow.ChangeLevel(1);
    m_keys.ResetCursor();
    EXPECT_FALSE(m_keys.CursorShown());
    m_keys.KeyDown(PlayKey::Right);
    EXPECT_EQ(Cursor(), (Cell{0, 0}));
}

TEST_F(KeyboardPlayTest, KeysWhileBusyAreIgnored)
{
    m_keys.KeyDown(PlayKey::Up);
    // The callback runs while the level change is painting, so the keys arrive in the middle of
    // it. The cursor is already shown, so Right would move it to column 1 and Open would have a
    // cell to act on if they were not ignored.
    m_painter.m_onBegin = [this] { Keys({PlayKey::Right, PlayKey::Open, PlayKey::Mark}); };
    m_flow.ChangeLevel(1);
    m_painter.m_onBegin = nullptr;
    EXPECT_EQ(Cursor(), (Cell{0, 0}));
    EXPECT_EQ(m_flow.State(), gsIdle);
}

} // namespace
} // namespace kov
