#include <algorithm>
#include <string>
#include <tuple>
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

struct Claim {
    Cell cell;
    bool bMine;
    SolverRule rule;
    bool operator<(const Claim& o) const { return std::tie(cell, bMine, rule) < std::tie(o.cell, o.bMine, o.rule); }
    bool operator==(const Claim&) const = default;
};

void PrintTo(const Claim& c, std::ostream* os)
{
    static const char* const kRuleNames[] = {"Count", "Subset", "Global"};
    *os << "(" << c.cell.first << "," << c.cell.second << (c.bMine ? " mine " : " safe ")
        << kRuleNames[static_cast<int>(c.rule)] << ")";
}

// A Very Easy board as a player sees it: the cells listed are open with
// the counts the mines give them (counted by the test's own neighbour
// walk), every other cell is covered, and the board holds nMineNum mines.
struct SmallBoard {
    std::string strName;
    std::vector<Cell> opened;
    std::set<Cell> mines;
    int nMineNum;
    std::vector<Claim> expected;
};

void PrintTo(const SmallBoard& board, std::ostream* os) { *os << board.strName; }

std::vector<Cell> CentralSeven() { return {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 0}}; }

std::vector<Cell> CentralSevenAnd(std::vector<Cell> more)
{
    std::vector<Cell> cells = CentralSeven();
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

// Every interior cell open except these.
std::vector<Cell> AllBut(const BoardGeometry& geo, const std::set<Cell>& covered)
{
    std::vector<Cell> cells;
    for (const Cell& c : test::InteriorCells(geo)) {
        if (covered.count(c) == 0) {
            cells.push_back(c);
        }
    }
    return cells;
}

BoardGeometry VeryEasy()
{
    BoardGeometry geo;
    geo.SetLevel(0, kLevelCount);
    return geo;
}

constexpr SolverRule kCount = SolverRule::Count;
constexpr SolverRule kSubset = SolverRule::Subset;
constexpr SolverRule kGlobal = SolverRule::Global;

// The ring two steps from the centre, as the central six see it: the
// number above the centre, (0,-1), sees (-1,-2), (0,-2) and (1,-2); each
// corner of the ring, like (0,-2), is seen by one number, each cell between
// corners, like (1,-2), by two.
std::vector<SmallBoard> SmallBoards()
{
    const BoardGeometry geo = VeryEasy();
    // The top corner of the board and its three interior neighbours.
    const Cell corner{0, -4};
    const std::set<Cell> cornerGuards{{1, -4}, {0, -3}, {-1, -4}};
    std::set<Cell> cornerPocket = cornerGuards;
    cornerPocket.insert(corner);

    return {
        {"CountZeroFreesItsCells",
         CentralSeven(),
         {{2, 0}, {-1, 1}},
         12,
         // (0,-1) and (-1,-1) see no mine; the rest see one among two or
         // three covered cells, which settles nothing.
         {{{-1, -2}, false, kCount},
          {{0, -2}, false, kCount},
          {{1, -2}, false, kCount},
          {{-2, 0}, false, kCount},
          {{-2, -1}, false, kCount}}},
        {"CountFullFlagsAndTheFlagsFreeTheNeighbours",
         CentralSeven(),
         {{-1, -2}, {0, -2}, {1, -2}, {0, 2}},
         12,
         // (0,-1) sees three mines on three cells; with them flagged its
         // neighbours have none missing; (0,1) is left one cell for its mine.
         {{{-1, -2}, true, kCount},
          {{0, -2}, true, kCount},
          {{1, -2}, true, kCount},
          {{2, -1}, false, kCount},
          {{2, 0}, false, kCount},
          {{-2, -1}, false, kCount},
          {{-2, 0}, false, kCount},
          {{2, 1}, false, kCount},
          {{1, 1}, false, kCount},
          {{-1, 1}, false, kCount},
          {{-2, 1}, false, kCount},
          {{0, 2}, true, kCount}}},
        {"SubsetWithEqualMissingFreesTheDifference",
         CentralSevenAnd({{0, -2}}),
         {{-2, 0}, {1, -2}},
         12,
         // (0,-1) has one mine among (-1,-2) and (1,-2); (0,-2) has one among
         // those two and the three cells above it, which are therefore safe.
         // Neither number alone settles anything there.
         {{{-1, -3}, false, kSubset},
          {{0, -3}, false, kSubset},
          {{1, -3}, false, kSubset},
          {{2, 0}, false, kCount},
          {{2, 1}, false, kCount},
          {{1, 1}, false, kCount},
          {{0, 2}, false, kCount},
          {{-1, 1}, false, kCount}}},
        {"SubsetWithAllTheDifferenceMissingFlagsIt",
         CentralSevenAnd({{0, -2}}),
         {{1, -2}, {-1, -3}, {0, -3}, {1, -3}, {-2, -1}},
         12,
         // (0,-2) misses four mines, (0,-1) one among two of the same cells:
         // the other three are all mines.
         {{{-1, -3}, true, kSubset},
          {{0, -3}, true, kSubset},
          {{1, -3}, true, kSubset},
          {{2, 0}, false, kCount},
          {{2, 1}, false, kCount},
          {{1, 1}, false, kCount},
          {{0, 2}, false, kCount},
          {{-1, 1}, false, kCount},
          {{-2, 0}, false, kCount},
          {{-2, 1}, false, kCount}}},
        {"GlobalFreesACellNoNumberSees",
         AllBut(geo, cornerPocket),
         cornerGuards,
         3,
         // The corner hides behind three mines, each proved by a count of
         // its own; with all three flagged none is left for the corner.
         {{{1, -4}, true, kCount}, {{0, -3}, true, kCount}, {{-1, -4}, true, kCount}, {corner, false, kGlobal}}},
        {"GlobalFlagsACellNoNumberSees",
         AllBut(geo, cornerPocket),
         cornerPocket,
         4,
         {{{1, -4}, true, kCount}, {{0, -3}, true, kCount}, {{-1, -4}, true, kCount}, {corner, true, kGlobal}}},
        {"GuessNeededClaimsNothing",
         CentralSeven(),
         // One mine in sight of each central number, none settled: 18
         // placings of the ring fit these counts and no cell is the same
         // in all of them.
         {{0, -2}, {2, 0}, {-1, 1}, {-2, -1}},
         12,
         {}},
    };
}

class SmallBoardTest : public testing::TestWithParam<SmallBoard> {};

TEST_P(SmallBoardTest, ClaimsExactlyWhatItsRulesProve)
{
    const SmallBoard& board = GetParam();
    const BoardGeometry geo = VeryEasy();
    MineSolver solver(geo);
    solver.Reset(board.nMineNum);
    for (const Cell& c : board.opened) {
        ASSERT_EQ(board.mines.count(c), 0u) << "a mine cannot be open";
        int nCount = 0;
        for (const Cell& n : test::NeighboursOf(c, geo)) {
            nCount += static_cast<int>(board.mines.count(n));
        }
        solver.Open(geo.Index(c.first, c.second), nCount);
    }

    solver.Deduce();

    std::vector<Claim> claims;
    for (const Deduction& d : solver.Deductions()) {
        claims.push_back({{geo.ColumnOf(d.nIndex), geo.RowOf(d.nIndex)}, d.bMine, d.rule});
    }
    std::vector<Claim> expected = board.expected;
    std::sort(claims.begin(), claims.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(claims, expected);
    std::vector<int> safe;
    for (const Claim& c : expected) {
        if (!c.bMine) {
            safe.push_back(geo.Index(c.cell.first, c.cell.second));
        }
    }
    std::vector<int> toOpen = solver.SafeToOpen();
    std::sort(safe.begin(), safe.end());
    std::sort(toOpen.begin(), toOpen.end());
    EXPECT_EQ(toOpen, safe);
    const std::size_t nCovered = test::InteriorCells(geo).size() - board.opened.size();
    EXPECT_EQ(solver.IsCleared(), expected.size() == nCovered);
}

INSTANTIATE_TEST_SUITE_P(Rules, SmallBoardTest, testing::ValuesIn(SmallBoards()),
                         [](const testing::TestParamInfo<SmallBoard>& info) { return info.param.strName; });

// Plays seeded boards of one level from the centre opening, opening what
// it proves safe with the counts the board holds there, and checks every
// claim against the mines. The tallies show that each rule had its say.
class SeededBoardTest : public testing::TestWithParam<int> {};

TEST_P(SeededBoardTest, NeverCallsAMineSafeOrASafeCellAMine)
{
    Random15 rng;
    test::RecordingPainter painter;
    MineField field(rng, painter, [](const std::string&) {});
    field.SetLevel(GetParam(), kLevelCount);
    const BoardGeometry& geo = field.Geometry();
    MineSolver solver(geo);
    int nClaimsByRule[3] = {0, 0, 0};
    int nCleared = 0;
    for (std::uint32_t dwSeed = 1; dwSeed <= 10000; ++dwSeed) {
        rng.Seed(dwSeed);
        field.NewBoard();
        painter.Clear();
        solver.Reset(geo.m_nMineNum);
        solver.Open(geo.CenterIndex(), field.Cell(geo.CenterIndex()));
        solver.PlayOut(field.Board());
        int nMines = 0;
        for (const Deduction& d : solver.Deductions()) {
            ASSERT_EQ(field.Cell(d.nIndex) == cvMine, d.bMine)
                << "seed " << dwSeed << " cell " << geo.ColumnOf(d.nIndex) << "," << geo.RowOf(d.nIndex);
            ++nClaimsByRule[static_cast<int>(d.rule)];
            nMines += d.bMine ? 1 : 0;
        }
        if (solver.IsCleared()) {
            ++nCleared;
            EXPECT_EQ(nMines, geo.m_nMineNum) << "seed " << dwSeed;
        }
    }
    EXPECT_GT(nClaimsByRule[static_cast<int>(SolverRule::Count)], 0);
    EXPECT_GT(nClaimsByRule[static_cast<int>(SolverRule::Subset)], 0);
    EXPECT_GT(nClaimsByRule[static_cast<int>(SolverRule::Global)], 0);
    EXPECT_GT(nCleared, 0);
    EXPECT_LT(nCleared, 10000) << "some seeded boards need a guess";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, SeededBoardTest, testing::Range(0, kLevelCount));

} // namespace
} // namespace kov
