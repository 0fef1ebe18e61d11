/*
 * Lays boards from seeded generators with MineField::NewNoGuessBoard and judges them from outside.
 * A separate MineSolver, given the mine number and the centre opening, has to clear each board,
 * the counts have to agree with the mines, and equal seeds have to give equal boards. NoGuessField
 * joins generator, painter and field so that one call seeds and lays. The last two tests lay a
 * plain board and a no-guess board from the same seed side by side, to show when the draw is left
 * alone and how far mending may stray from it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board_helpers.h"
#include "game/level_table.h"
#include "game/mine_field.h"
#include "game/mine_solver.h"
#include "recording_painter.h"

namespace kov {
namespace {

using test::Cell;

class NoGuessField {
public:
    explicit NoGuessField(int nLevel) { m_field.SetLevel(nLevel, kLevelCount); }

    NoGuessOutcome Lay(std::uint32_t dwSeed)
    {
        // Seeding before each laying ties the board to dwSeed, so a failing seed can be laid again
        // without the ones before it.
        m_rng.Seed(dwSeed);
        // Cleared so that the painter's counts belong to this laying alone; LayPlain leaves them
        // to add up.
        m_painter.Clear();
        return m_field.NewNoGuessBoard();
    }
    void LayPlain(std::uint32_t dwSeed)
    {
        m_rng.Seed(dwSeed);
        m_field.NewBoard();
    }
    const MineField& Field() const { return m_field; }
    const test::RecordingPainter& Painter() const { return m_painter; }
    std::uint32_t GeneratorState() const { return m_rng.State(); }

private:
    Random15 m_rng;
    test::RecordingPainter m_painter;
    // Declared last because it is built from m_rng and m_painter, and members are built in the
    // order of declaration. A message reported by the field fails the running test.
    MineField m_field{m_rng, m_painter, [](const std::string&) { ADD_FAILURE(); }};
};

// True when a fresh solver, told only what the player sees, clears the
// board from the centre opening; every claim is checked on the way.
bool SolverClearsFromCentre(const MineField& field, MineSolver& solver)
{
    const BoardGeometry& geo = field.Geometry();
    // Reset drops what the solver learned from the board before, which lets one solver serve a
    // whole loop of seeds.
    solver.Reset(geo.m_nMineNum);
    solver.Open(geo.CenterIndex(), field.Cell(geo.CenterIndex()));
    solver.PlayOut(field.Board());
    for (const Deduction& d : solver.Deductions()) {
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and do not
        // compile in a function returning bool.
        EXPECT_EQ(field.Cell(d.nIndex) == cvMine, d.bMine);
    }
    return solver.IsCleared();
}

class NoGuessLevelTest : public testing::TestWithParam<int> {};

TEST_P(NoGuessLevelTest, EverySeedGivesABoardTheSolverClearsFromTheCentre)
{
    NoGuessField field(GetParam());
    const BoardGeometry& geo = field.Field().Geometry();
    MineSolver solver(geo);
    const std::vector<Cell> cells = test::InteriorCells(geo);
    int nMended = 0;
    for (std::uint32_t dwSeed = 1; dwSeed <= 1000; ++dwSeed) {
        const NoGuessOutcome outcome = field.Lay(dwSeed);
        ASSERT_TRUE(outcome.bNoGuess) << "seed " << dwSeed;
        ASSERT_GE(outcome.nDraws, 1);
        nMended += outcome.nMoves > 0 ? 1 : 0;

        int nMines = 0;
        for (const Cell& c : cells) {
            const int v = field.Field().Cell(geo.Index(c.first, c.second));
            if (v == cvMine) {
                ++nMines;
                // Distance 0 is the centre and distance 1 its six neighbours, so a mine may lie
                // two steps away at the nearest. The centre's own count is therefore 0.
                ASSERT_GT(test::HexDistance(c, {0, 0}), 1) << "mine in the central seven";
            }
        }
        ASSERT_EQ(nMines, geo.m_nMineNum) << "seed " << dwSeed;
        ASSERT_TRUE(SolverClearsFromCentre(field.Field(), solver)) << "seed " << dwSeed;
        // Laid and drawn like any board, so play starts from the usual
        // counters.
        ASSERT_EQ(field.Painter().m_nFinishCount, 1);
        ASSERT_EQ(field.Field().ClosedNum(), geo.m_nCellNum - geo.m_nMineNum);
    }
    // The plain draw is often stuck, so mending must have been at work.
    EXPECT_GT(nMended, 0);
}

// A moved mine changes the counts around both its old and its new cell. Counting again from the
// mines alone, with the test's own neighbour walk, shows up a count that was not brought up to
// date.
TEST_P(NoGuessLevelTest, CountsMatchTheMinesAfterMending)
{
    NoGuessField field(GetParam());
    const BoardGeometry& geo = field.Field().Geometry();
    for (const std::uint32_t dwSeed : {11u, 222u, 3333u}) {
        field.Lay(dwSeed);
        for (const Cell& c : test::InteriorCells(geo)) {
            const int v = field.Field().Cell(geo.Index(c.first, c.second));
            if (v == cvMine) {
                continue;
            }
            int nCount = 0;
            for (const Cell& n : test::NeighboursOf(c, geo)) {
                nCount += field.Field().Cell(geo.Index(n.first, n.second)) == cvMine ? 1 : 0;
            }
            ASSERT_EQ(v, nCount) << c.first << "," << c.second << " seed " << dwSeed;
        }
    }
}

TEST_P(NoGuessLevelTest, SameSeedSameBoard)
{
    NoGuessField first(GetParam());
    NoGuessField second(GetParam());
    for (const std::uint32_t dwSeed : {5u, 1734000000u}) {
        first.Lay(dwSeed);
        second.Lay(dwSeed);
        EXPECT_EQ(first.Field().Board(), second.Field().Board());
        // Equal states mean that both generators stand at the same point, so the next board from
        // each would agree as well.
        EXPECT_EQ(first.GeneratorState(), second.GeneratorState());
    }
    // Only the second field moves on, while the first keeps its board of seed 1734000000. This
    // guards against a laying that ignores the seed, which would pass the equalities above.
    second.Lay(6);
    EXPECT_NE(first.Field().Board(), second.Field().Board());
}

INSTANTIATE_TEST_SUITE_P(AllLevels, NoGuessLevelTest, testing::Range(0, kLevelCount));

// A draw the solver already clears is laid as it was drawn: the no-guess
// board of such a seed is the design's board of that seed.
TEST(NoGuessLaying, ADrawThatNeedsNoMendingIsTheOrdinaryBoard)
{
    for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
        NoGuessField plain(nLevel);
        NoGuessField noGuess(nLevel);
        MineSolver solver(plain.Field().Geometry());
        int nCompared = 0;
        // Looks for three seeds per level whose plain draw needs no mending. The bound of 2000
        // ends the search, and the check after the loop reports a level that had too few.
        for (std::uint32_t dwSeed = 1; nCompared < 3 && dwSeed < 2000; ++dwSeed) {
            plain.LayPlain(dwSeed);
            if (!SolverClearsFromCentre(plain.Field(), solver)) {
                continue;
            }
            const NoGuessOutcome outcome = noGuess.Lay(dwSeed);
            EXPECT_EQ(outcome.nDraws, 1);
            EXPECT_EQ(outcome.nMoves, 0);
            EXPECT_EQ(noGuess.Field().Board(), plain.Field().Board()) << "seed " << dwSeed;
            // Testing the draw with the solver must use up no random numbers, or the states would
            // differ although the boards are the same.
            EXPECT_EQ(noGuess.GeneratorState(), plain.GeneratorState());
            ++nCompared;
        }
        EXPECT_EQ(nCompared, 3) << "level " << nLevel;
    }
}

// A draw that is stuck is mended close to where it was drawn: most mines
// stay where the shuffle put them.
TEST(NoGuessLaying, MendingKeepsMostOfTheDraw)
{
    NoGuessField plain(5);
    NoGuessField noGuess(5);
    MineSolver solver(plain.Field().Geometry());
    const BoardGeometry& geo = plain.Field().Geometry();
    int nChecked = 0;
    for (std::uint32_t dwSeed = 1; nChecked < 20; ++dwSeed) {
        plain.LayPlain(dwSeed);
        const NoGuessOutcome outcome = noGuess.Lay(dwSeed);
        // Draws that need no mending show nothing here. With nDraws above 1 the final board grew
        // from a later draw, so comparing it with this seed's plain board would be meaningless.
        if (SolverClearsFromCentre(plain.Field(), solver) || outcome.nDraws != 1) {
            continue;
        }
        int nKept = 0;
        for (int q = 0; q < geo.m_nBoardSize; ++q) {
            nKept += (plain.Field().Cell(q) == cvMine && noGuess.Field().Cell(q) == cvMine) ? 1 : 0;
        }
        // A move takes at most one mine from its drawn place: after 3 moves at most 3 of the drawn
        // mines may be missing.
        EXPECT_GE(nKept, geo.m_nMineNum - outcome.nMoves) << "seed " << dwSeed;
        EXPECT_GT(nKept, geo.m_nMineNum / 2) << "seed " << dwSeed;
        ++nChecked;
    }
}

} // namespace
} // namespace kov
