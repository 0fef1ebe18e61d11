/*
 * Checks MineField by laying boards from fixed seeds and comparing its cell values, counters and
 * recorded draw calls with results worked out separately in the tests. A cell's value is a count
 * from 0 to 6 or 7 for a mine, with 30 added for a flag, 60 for a second mark and 90 once opened;
 * 99 is wall and 100 is outside. Tests set the level first, then seed the generator, then lay the
 * board. The painter's record is cleared before the operation under test, so that it holds that
 * operation's calls alone.
 */
#include <map>
#include <queue>
#include <string>

#include <gtest/gtest.h>

#include "board_helpers.h"
#include "game/level_table.h"
#include "game/mine_field.h"
#include "recording_painter.h"

namespace kov {
namespace {

using test::Cell;
using test::DrawnCell;

class MineFieldTest : public testing::Test {
protected:
    void Lay(int nLevel, std::uint32_t dwSeed)
    {
        // The level fixes the geometry that the new board is laid on, and seeding directly before
        // NewBoard makes the board depend on level and seed alone. Clearing the painter last keeps
        // the drawing of the new board out of what a test then compares.
        m_field.SetLevel(nLevel, kLevelCount);
        m_rng.Seed(dwSeed);
        m_field.NewBoard();
        m_painter.Clear();
    }
    const BoardGeometry& Geo() const { return m_field.Geometry(); }
    int Value(Cell c) const { return m_field.Cell(Geo().Index(c.first, c.second)); }
    int Open(Cell c) { return m_field.OpenCell(Geo().Index(c.first, c.second)); }
    int Mark(Cell c) { return m_field.MarkCell(Geo().Index(c.first, c.second)); }
    // The first interior cell (walking order) whose value satisfies the test.
    template <typename Test>
    Cell Find(Test test) const
    {
        for (const Cell& c : test::InteriorCells(Geo())) {
            if (test(Value(c))) {
                return c;
            }
        }
        // The failure does not stop the test, so a valid cell is returned for the caller to go on
        // with.
        ADD_FAILURE() << "no such cell";
        return {0, 0};
    }

    Random15 m_rng;
    test::RecordingPainter m_painter;
    std::vector<std::string> m_fatal;
    // Declared last because it works on the generator and painter above, and its callback writes
    // to m_fatal; those members must be constructed before it and destroyed after it.
    MineField m_field{m_rng, m_painter, [this](const std::string& s) { m_fatal.push_back(s); }};
};

class NewBoardTest : public MineFieldTest, public testing::WithParamInterface<int> {};

TEST_P(NewBoardTest, LaysMinesCountsAndDrawsEveryCellOnce)
{
    const int nLevel = GetParam();
    // The same field is laid again for each seed, so values or counters left over from the board
    // before would fail the checks.
    for (const std::uint32_t dwSeed : {1u, 777u, 1734000000u}) {
        m_field.SetLevel(nLevel, kLevelCount);
        m_rng.Seed(dwSeed);
        m_painter.Clear();
        m_field.NewBoard();
        const BoardGeometry& geo = Geo();
        const int N = geo.m_nRadius;

        std::vector<DrawnCell> expectedDraws;
        int nMines = 0;
        // Rows outside, columns inside: this is the order in which the draws are expected, so
        // swapping the loops would break the comparison of the draw list.
        for (int k = -N; k <= N; ++k) {
            for (int j = -N; j <= N; ++j) {
                const int nDistance = test::HexDistance({j, k}, {0, 0});
                const int v = Value({j, k});
                // Distance from the centre splits the square into three bands: beyond N is outside
                // and never drawn, exactly N is wall, and anything nearer is interior.
                if (nDistance > N) {
                    ASSERT_EQ(v, cvOutside);
                    continue;
                }
                if (nDistance == N) {
                    ASSERT_EQ(v, cvWall);
                    expectedDraws.push_back({j, k, scWall});
                    continue;
                }
                expectedDraws.push_back({j, k, scCovered});
                if (v == cvMine) {
                    ++nMines;
                    // With no mine within one step of the centre, the centre's own count has to be
                    // 0, which is checked after the loops.
                    ASSERT_GT(nDistance, 1) << "mine among the central seven";
                    continue;
                }
                int nCount = 0;
                for (const Cell& n : test::NeighboursOf({j, k}, geo)) {
                    nCount += Value(n) == cvMine ? 1 : 0;
                }
                ASSERT_EQ(v, nCount) << "count of " << j << "," << k << " seed " << dwSeed;
            }
        }
        EXPECT_EQ(nMines, geo.m_nMineNum);
        EXPECT_EQ(Value({0, 0}), 0);
        EXPECT_EQ(m_painter.m_nBeginCount, 1);
        EXPECT_EQ(m_painter.m_cells, expectedDraws);
        EXPECT_EQ(m_painter.m_nFinishCount, 1);
        EXPECT_EQ(m_painter.m_nCellsBeforeFinish, static_cast<int>(expectedDraws.size()));
        EXPECT_EQ(m_painter.m_nFinishRest, geo.m_nMineNum);
        EXPECT_EQ(m_painter.m_nFinishMines, geo.m_nMineNum);
        EXPECT_EQ(m_field.ClosedNum(), geo.m_nCellNum - geo.m_nMineNum);
        EXPECT_EQ(m_field.UnflaggedNum(), geo.m_nMineNum);
        EXPECT_EQ(m_field.RestNum(), geo.m_nMineNum);
    }
}

TEST_P(NewBoardTest, ConsumesExactlyOneDrawPerPoolEntry)
{
    m_field.SetLevel(GetParam(), kLevelCount);
    m_rng.Seed(4242);
    m_field.NewBoard();

    Random15 reference;
    reference.Seed(4242);
    // The pool leaves out the central seven cells, which never get a mine. The number of draws
    // depends on the pool size and not on the number of mines; one draw more or less would change
    // whatever the generator yields next.
    for (int i = 0; i < Geo().m_nCellNum - 7; ++i) {
        reference.Next();
    }
    EXPECT_EQ(m_rng.State(), reference.State());
}

INSTANTIATE_TEST_SUITE_P(AllLevels, NewBoardTest, testing::Range(0, kLevelCount));

TEST_F(MineFieldTest, SameSeedLaysTheSameMines)
{
    Random15 rngOther;
    test::RecordingPainter painterOther;
    // It has its own generator and painter, so equal boards can only come from the equal level and
    // seed.
    MineField other(rngOther, painterOther, [](const std::string&) {});
    other.SetLevel(3, kLevelCount);
    rngOther.Seed(99);
    other.NewBoard();

    Lay(3, 99);
    EXPECT_EQ(m_field.Board(), other.Board());

    Lay(3, 100);
    EXPECT_NE(m_field.Board(), other.Board());
}

TEST_F(MineFieldTest, ShuffleDrawsFromTheWholePoolEveryTime)
{
    // Recompute the shuffle independently: j = r * P / 32768 over the whole
    // pool at every step, then map pool entries to cells in walking order.
    Lay(2, 31337);
    Random15 rng;
    rng.Seed(31337);
    const int P = Geo().m_nCellNum - 7;
    std::vector<int> pool(static_cast<std::size_t>(P), 0);
    // Before the shuffle the mines fill the front of the pool as sevens, and the other entries
    // stay 0.
    for (int i = 0; i < Geo().m_nMineNum; ++i) {
        pool[static_cast<std::size_t>(i)] = 7;
    }
    for (int i = 0; i < P; ++i) {
        // Scales a draw to an index from 0 to P - 1: with P = 54, a draw of 16384 gives 27 and one
        // of 32767 gives 53. As j may lie before i, an entry already passed can be moved again; a
        // shuffle that narrowed its range at each step would lay other boards from the same seed.
        const auto j = static_cast<std::size_t>(static_cast<long>(rng.Next()) * P / 32768);
        std::swap(pool[static_cast<std::size_t>(i)], pool[j]);
    }
    std::size_t nNext = 0;
    for (const Cell& c : test::InteriorCells(Geo())) {
        if (test::HexDistance(c, {0, 0}) > 1) {
            // The pool index advances only for cells outside the central seven, so it has to stay
            // inside the distance check.
            EXPECT_EQ(Value(c) == cvMine, pool[nNext++] == 7) << c.first << "," << c.second;
        }
    }
}

TEST_F(MineFieldTest, LayBoardPutsPoolEntriesOnCellsInWalkingOrder)
{
    m_field.SetLevel(0, kLevelCount);
    // Only four mines, where this level normally has twelve: the layout comes from the pool that
    // is passed in. All four lie at least two steps from the centre, since the pool has no entries
    // for the central seven.
    const std::set<Cell> mines{{-4, -2}, {2, 2}, {-1, 2}, {3, -3}};
    m_field.LayBoard(test::PoolWithMinesAt(Geo(), mines));
    for (const Cell& c : test::InteriorCells(Geo())) {
        EXPECT_EQ(Value(c) == cvMine, mines.count(c) != 0) << c.first << "," << c.second;
    }
}

// Cells the flood must open from `start`, found by a search of our own:
// through opened cells without neighbouring mines, never into marked ones.
std::set<Cell> ExpectedFlood(const MineField& field, Cell start)
{
    const BoardGeometry& geo = field.Geometry();
    auto value = [&](Cell c) { return field.Cell(geo.Index(c.first, c.second)); };
    // Serves as both the result and the record of visited cells, so a cell is queued at most once
    // and the search ends.
    std::set<Cell> opened{start};
    std::queue<Cell> pending;
    pending.push(start);
    while (!pending.empty()) {
        const Cell c = pending.front();
        pending.pop();
        // A cell with a count is opened but does not spread further; such cells form the border of
        // the region.
        if (value(c) != 0) {
            continue;
        }
        for (const Cell& n : test::NeighboursOf(c, geo)) {
            // Below 7 means closed, unmarked and free of a mine. Mines, marked cells, opened cells
            // and walls all have values of 7 or more, so this one test keeps the search out of
            // them.
            if (value(n) < 7 && opened.insert(n).second) {
                pending.push(n);
            }
        }
    }
    return opened;
}

TEST_F(MineFieldTest, FloodOpensTheZeroRegionAndItsBorderExactlyOnce)
{
    for (const std::uint32_t dwSeed : {3u, 5u, 8u, 13u, 21u}) {
        Lay(2, dwSeed);
        // Marks inside the region must stop the flood; put a flag and a
        // second mark on safe cells two steps from the centre.
        int nMarked = 0;
        for (const Cell& c : test::InteriorCells(Geo())) {
            if (test::HexDistance(c, {0, 0}) == 2 && Value(c) < cvMine && nMarked < 2) {
                Mark(c);
                // The first cell found gets one mark and stays flagged; for the second, nMarked is
                // 1 here, so it is marked again and carries a second mark.
                if (nMarked++ == 1) {
                    Mark(c);
                }
            }
        }
        // This must be worked out before the real opening, because the search recognises cells to
        // open by their closed values.
        const std::set<Cell> expected = ExpectedFlood(m_field, {0, 0});
        const int nClosedBefore = m_field.ClosedNum();
        m_painter.Clear();

        EXPECT_EQ(Open({0, 0}), 0);

        std::set<Cell> drawn;
        for (const DrawnCell& d : m_painter.m_cells) {
            EXPECT_TRUE(drawn.insert({d.j, d.k}).second) << "drawn twice";
            EXPECT_EQ(d.nColumn, Value({d.j, d.k}) - cvOpened);
        }
        // Only the first draw has a fixed place; the rest are compared as a set, so the flood may
        // visit them in another order.
        EXPECT_EQ(m_painter.m_cells.front(), (DrawnCell{0, 0, 0}));
        EXPECT_EQ(drawn, expected);
        EXPECT_EQ(m_field.ClosedNum(), nClosedBefore - static_cast<int>(expected.size()));
        for (const Cell& c : test::InteriorCells(Geo())) {
            EXPECT_EQ(Value(c) >= cvOpened, expected.count(c) != 0);
        }
        // The centre has count 0 and the marks are two steps away, so at least the central seven
        // open.
        EXPECT_GE(expected.size(), 7u);
    }
}

TEST_F(MineFieldTest, CellWithACountOpensAlone)
{
    Lay(1, 77);
    const Cell c = Find([](int v) { return v > 0 && v < cvMine; });
    const int v = Value(c);
    const int nClosed = m_field.ClosedNum();
    EXPECT_EQ(Open(c), v);
    // The count stays readable in the opened value: a closed 2 becomes 92.
    EXPECT_EQ(Value(c), v + cvOpened);
    EXPECT_EQ(m_painter.m_cells, (std::vector<DrawnCell>{{c.first, c.second, v}}));
    EXPECT_EQ(m_field.ClosedNum(), nClosed - 1);
}

TEST_F(MineFieldTest, OpeningAMineMarksItAndDrawsTheOpenedMine)
{
    Lay(1, 77);
    const Cell c = Find([](int v) { return v == cvMine; });
    const int nClosed = m_field.ClosedNum();
    EXPECT_EQ(Open(c), cvMine);
    EXPECT_EQ(Value(c), cvOpenedMine);
    EXPECT_EQ(m_painter.m_cells, (std::vector<DrawnCell>{{c.first, c.second, scOpenedMine}}));
    // An opened mine lowers the closed count too, although that count starts as the number of safe
    // cells.
    EXPECT_EQ(m_field.ClosedNum(), nClosed - 1);
}

TEST_F(MineFieldTest, RefusedOperationsChangeNothing)
{
    Lay(0, 5);
    const Cell flagged = Find([](int v) { return v < cvMine; });
    Mark(flagged);
    // The flagged cell now has a value of 30 or more, so the same search finds a different cell.
    const Cell secondMarked = Find([](int v) { return v < cvMine; });
    Mark(secondMarked);
    Mark(secondMarked);
    Open({0, 0});
    const Cell opened{0, 0};
    const int nSize = Geo().m_nBoardSize;
    // At radius 5, row -5 of the centre column is on the wall ring, while the corner (-5,-5) of
    // the square lies beyond the hexagon.
    const int nWall = Geo().Index(0, -5);
    const int nOutside = Geo().Index(-5, -5);
    ASSERT_EQ(m_field.Cell(nWall), cvWall);
    ASSERT_EQ(m_field.Cell(nOutside), cvOutside);

    const std::vector<int> board = m_field.Board();
    const int nClosed = m_field.ClosedNum();
    const int nUnflagged = m_field.UnflaggedNum();
    const int nRest = m_field.RestNum();
    m_painter.Clear();

    const auto at = [&](Cell c) { return Geo().Index(c.first, c.second); };
    // The last two indices lie just outside the valid range of 0 to nSize - 1. The two marked
    // cells appear only in this list, because marking them again is allowed while opening them is
    // not.
    for (const int q : {at(flagged), at(secondMarked), at(opened), nWall, nOutside, -1, nSize}) {
        EXPECT_EQ(m_field.OpenCell(q), -1) << q;
    }
    for (const int q : {at(opened), nWall, nOutside, -1, nSize}) {
        EXPECT_EQ(m_field.MarkCell(q), -1) << q;
    }
    EXPECT_EQ(m_field.Board(), board);
    EXPECT_TRUE(m_painter.m_cells.empty());
    EXPECT_TRUE(m_painter.m_rests.empty());
    EXPECT_EQ(m_field.ClosedNum(), nClosed);
    EXPECT_EQ(m_field.UnflaggedNum(), nUnflagged);
    EXPECT_EQ(m_field.RestNum(), nRest);
}

TEST_F(MineFieldTest, MarkingThreeTimesCyclesBackToTheStart)
{
    Lay(0, 5);
    const int M = Geo().m_nMineNum;
    // One safe cell and one mine, since marking must not behave differently for a mine. Each cycle
    // ends where it began, so the second cell also starts with the counters at M.
    for (const Cell& c : {Find([](int v) { return v < cvMine; }), Find([](int v) { return v == cvMine; })}) {
        const int v = Value(c);
        m_painter.Clear();
        EXPECT_EQ(Mark(c), v + cvFlag);
        EXPECT_EQ(m_field.UnflaggedNum(), M - 1);
        EXPECT_EQ(m_field.RestNum(), M - 1);
        EXPECT_EQ(Mark(c), v + cvSecondMark);
        // The two counters part here: the second mark gives the flag back to UnflaggedNum, while
        // RestNum counts both kinds of mark and recovers only when the cell is clear again.
        EXPECT_EQ(m_field.UnflaggedNum(), M);
        EXPECT_EQ(m_field.RestNum(), M - 1);
        EXPECT_EQ(Mark(c), v);
        EXPECT_EQ(m_field.UnflaggedNum(), M);
        EXPECT_EQ(m_field.RestNum(), M);
        EXPECT_EQ(m_field.ClosedNum(), Geo().m_nCellNum - M);
        const std::vector<DrawnCell> expectedCells{
            {c.first, c.second, scFlag}, {c.first, c.second, scSecondMark}, {c.first, c.second, scCovered}};
        EXPECT_EQ(m_painter.m_cells, expectedCells);
        const std::vector<std::pair<int, int>> expectedRests{{M - 1, M}, {M - 1, M}, {M, M}};
        EXPECT_EQ(m_painter.m_rests, expectedRests);
    }
}

TEST_F(MineFieldTest, MoreFlagsThanMinesGoNegative)
{
    Lay(0, 5);
    const int M = Geo().m_nMineNum;
    int nFlags = 0;
    for (const Cell& c : test::InteriorCells(Geo())) {
        // The comparison lets M + 1 cells through, one flag more than there are mines, so both
        // counters must reach -1 instead of stopping at 0.
        if (nFlags <= M) {
            Mark(c);
            ++nFlags;
        }
    }
    EXPECT_EQ(m_field.UnflaggedNum(), -1);
    EXPECT_EQ(m_field.RestNum(), -1);
    EXPECT_EQ(m_painter.m_rests.back(), std::make_pair(-1, M));
}

TEST_F(MineFieldTest, WinNeedsEverySafeCellOpenAndEveryMineFlagged)
{
    Lay(0, 11);
    std::vector<Cell> mines;
    for (const Cell& c : test::InteriorCells(Geo())) {
        if (Value(c) == cvMine) {
            mines.push_back(c);
        } else if (Value(c) < cvMine) {
            // Opening a cell with count 0 also opens cells later in this walk. Their values are
            // then 90 or more, so both tests above pass over them.
            Open(c);
        }
    }
    EXPECT_EQ(m_field.ClosedNum(), 0);
    // Leaves the last mine without a flag, so that this single flag decides between won and not
    // won.
    for (std::size_t i = 0; i + 1 < mines.size(); ++i) {
        Mark(mines[i]);
    }
    EXPECT_FALSE(m_field.IsWon());
    Mark(mines.back());
    EXPECT_TRUE(m_field.IsWon());
    Mark(mines.back()); // the flag becomes a second mark
    EXPECT_FALSE(m_field.IsWon());
}

TEST_F(MineFieldTest, AllMinesFlaggedIsNoWinWhileASafeCellIsClosed)
{
    Lay(0, 11);
    for (const Cell& c : test::InteriorCells(Geo())) {
        if (Value(c) == cvMine) {
            Mark(c);
        }
    }
    // This cell must stay closed until the end. The flood from a neighbour with count 0 would open
    // it as well, so the test depends on a seed where that does not happen.
    const Cell last = Find([](int v) { return v < cvMine; });
    for (const Cell& c : test::InteriorCells(Geo())) {
        if (Value(c) < cvMine && c != last) {
            Open(c);
        }
    }
    EXPECT_EQ(m_field.UnflaggedNum(), 0);
    EXPECT_FALSE(m_field.IsWon());
    Open(last);
    EXPECT_TRUE(m_field.IsWon());
}

// The look after a loss, the hidden look and the in-play look, by value.
int RevealColumn(int v)
{
    // Mines that are closed or carry a second mark are revealed. A correctly flagged mine, 37, is
    // not drawn again, while a flag on a safe cell, 30 to 36, is shown as wrong. The result -1
    // stands for no draw.
    if (v == 7 || v == 67) {
        return scRevealedMine;
    }
    return (v >= 30 && v <= 36) ? scWrongFlag : -1;
}

// Every interior cell is drawn covered, opened and marked ones included; walls and outside cells
// are not drawn.
int HideColumn(int v) { return v < 99 ? scCovered : -1; }

int RestoreColumn(int v)
{
    if (v >= 90 && v <= 96) {
        return v - 90;
    }
    // The range includes 37, so a flag looks the same in play whether or not there is a mine
    // beneath it.
    if (v >= 30 && v <= 37) {
        return scFlag;
    }
    if (v >= 60 && v <= 67) {
        return scSecondMark;
    }
    return v < 99 ? scCovered : -1;
}

struct BoardLookCase {
    const char* szName;
    // The operation is paired with the function that gives its expected column for each value, so
    // one test body serves all three looks.
    void (MineField::*pOperation)();
    int (*pColumn)(int);
};

void PrintTo(const BoardLookCase& c, std::ostream* os) { *os << c.szName; }

class BoardLookTest : public MineFieldTest, public testing::WithParamInterface<BoardLookCase> {};

TEST_P(BoardLookTest, DrawsTheColumnOfEachValueInWalkingOrder)
{
    Lay(0, 2024);
    // One cell of every kind: opened region, opened mine, mines closed,
    // flagged and second-marked, safe cells flagged and second-marked.
    Open({0, 0});
    std::vector<Cell> mines;
    std::vector<Cell> safe;
    for (const Cell& c : test::InteriorCells(Geo())) {
        (Value(c) == cvMine ? mines : safe).push_back(c);
    }
    // The lists were filled after the centre was opened, so the cells the flood reached are
    // dropped here; they could no longer be marked.
    safe.erase(std::remove_if(safe.begin(), safe.end(), [&](Cell c) { return Value(c) >= cvOpened; }), safe.end());
    // One mine each is opened, flagged and second-marked, and at least one more has to stay
    // closed.
    ASSERT_GE(mines.size(), 4u);
    ASSERT_GE(safe.size(), 2u);
    Open(mines[0]);
    Mark(mines[1]);
    Mark(mines[2]);
    Mark(mines[2]);
    Mark(safe[0]);
    Mark(safe[1]);
    Mark(safe[1]);

    const std::vector<int> board = m_field.Board();
    std::set<int> kinds;
    std::vector<DrawnCell> expected;
    for (int q = 0; q < Geo().m_nBoardSize; ++q) {
        const int v = board[static_cast<std::size_t>(q)];
        // Reduces a value to its kind by dropping the count but keeping the mine: 34 becomes 30,
        // 37 stays 37 and 93 becomes 90. Walls and outside cells are kept as they are, because 99
        // would otherwise turn into 90.
        kinds.insert(v >= cvWall ? v : v / 30 * 30 + (v % 10 == cvMine ? cvMine : 0));
        const int nColumn = GetParam().pColumn(v);
        if (nColumn >= 0) {
            // Going through the indices in rising order gives the walking order in which the draws
            // must come.
            expected.push_back({Geo().ColumnOf(q), Geo().RowOf(q), nColumn});
        }
    }
    // closed, mine, flag, flagged mine, second mark, marked mine, opened,
    // opened mine, wall, outside
    ASSERT_EQ(kinds, (std::set<int>{0, 7, 30, 37, 60, 67, 90, 97, 99, 100}));
    m_painter.Clear();

    (m_field.*GetParam().pOperation)();

    EXPECT_EQ(m_painter.m_cells, expected);
    // The three operations only draw; were they to alter values, the game could not be shown again
    // as it stood.
    EXPECT_EQ(m_field.Board(), board);
}

INSTANTIATE_TEST_SUITE_P(Looks, BoardLookTest,
                         testing::Values(BoardLookCase{"Reveal", &MineField::RevealMines, RevealColumn},
                                         BoardLookCase{"Hide", &MineField::HideBoard, HideColumn},
                                         BoardLookCase{"Restore", &MineField::RestoreBoard, RestoreColumn}),
                         [](const auto& info) { return std::string(info.param.szName); });

TEST_F(MineFieldTest, RestoreAfterHideOnAFreshBoardLooksUnchanged)
{
    Lay(4, 8);
    m_field.HideBoard();
    // Copied before the painter is cleared for the second drawing.
    const std::vector<DrawnCell> hidden = m_painter.m_cells;
    m_painter.Clear();
    m_field.RestoreBoard();
    EXPECT_EQ(m_painter.m_cells, hidden);
    // Shows that the two equal lists are not merely empty; the cell count covers the interior
    // without the walls.
    EXPECT_EQ(static_cast<int>(hidden.size()), Geo().m_nCellNum);
}

} // namespace
} // namespace kov
