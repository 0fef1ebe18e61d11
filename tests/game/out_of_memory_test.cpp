// Large requests are made to fail on demand (failing_new.h).
#include <string>

#include <gtest/gtest.h>

#include "failing_new.h"
#include "game/level_table.h"
#include "game/mine_field.h"
#include "game/player_texts.h"
#include "recording_painter.h"

namespace kov {
namespace {

using test::g_nFailFrom;

class OutOfMemoryTest : public testing::Test {
protected:
    // Runs even when an ASSERT leaves the test early, so a threshold still set cannot make
    // allocations fail in the next test.
    void TearDown() override { g_nFailFrom = 0; }

    Random15 m_rng;
    test::RecordingPainter m_painter;
    std::vector<std::string> m_fatal;
    MineField m_field{m_rng, m_painter, [this](const std::string& s) { m_fatal.push_back(s); }};
};

TEST_F(OutOfMemoryTest, SetLevelReportsAndKeepsTheOldLevel)
{
    m_field.SetLevel(0, kLevelCount);
    m_rng.Seed(3);
    m_field.NewBoard();
    const std::vector<int> board = m_field.Board();

    // 37 x 37 is 1369 ints, or 5476 bytes with four-byte ints, well over the threshold. Small
    // requests, such as those for a short message, still succeed.
    g_nFailFrom = 2000; // level 5 needs 37 x 37 ints
    m_field.SetLevel(5, kLevelCount);
    // Switched off before the checks, which build strings and vectors of their own.
    g_nFailFrom = 0;

    EXPECT_EQ(m_fatal, std::vector<std::string>{kTextOutOfMemory});
    EXPECT_EQ(m_field.Geometry().m_nLevel, 0);
    EXPECT_EQ(m_field.Board(), board);
}

TEST_F(OutOfMemoryTest, NewBoardReportsBeforeDrawingAnything)
{
    m_field.SetLevel(5, kLevelCount);
    m_rng.Seed(3);
    m_field.NewBoard();
    const std::vector<int> board = m_field.Board();
    const std::uint32_t dwState = m_rng.State();
    m_painter.Clear();

    g_nFailFrom = 2000; // the pool of 912 ints
    m_field.NewBoard();
    g_nFailFrom = 0;

    EXPECT_EQ(m_fatal, std::vector<std::string>{kTextOutOfMemory});
    EXPECT_EQ(m_painter.m_nBeginCount, 0);
    EXPECT_TRUE(m_painter.m_cells.empty());
    EXPECT_EQ(m_field.Board(), board);
    // An unchanged generator shows that the pool is requested before the first random number is
    // taken, so a failed laying does not shift later boards.
    EXPECT_EQ(m_rng.State(), dwState);
}

TEST_F(OutOfMemoryTest, OpeningCellsNeverAllocates)
{
    m_field.SetLevel(5, kLevelCount);
    m_rng.Seed(3);
    m_field.NewBoard();
    // The recording painter appends each drawn cell. Without room set aside, its vector would grow
    // during OpenCell and the test's own allocation would fail.
    m_painter.m_cells.reserve(2000);

    g_nFailFrom = 1; // any allocation at all
    const int nOpened = m_field.OpenCell(m_field.Geometry().CenterIndex());
    g_nFailFrom = 0;

    EXPECT_EQ(nOpened, 0);
    EXPECT_TRUE(m_fatal.empty());
}

} // namespace
} // namespace kov
