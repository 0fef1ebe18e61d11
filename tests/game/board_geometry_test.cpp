/*
 * Checks the hexagonal board's arithmetic: the sizes of each level, which cells are inside, wall
 * or outside, the way from a screen point to a cell and back, and the index steps to the six
 * neighbours. Expected values are literals or are worked out by another route than the game's, so
 * that an error is not simply repeated. Most tests set a level on a fresh BoardGeometry and then
 * walk the whole board or client area.
 */
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "game/board_geometry.h"
#include "game/level_table.h"

namespace kov {
namespace {

// One level's expected numbers, which hang together: with radius N there are 3N(N-1)+1 cells and
// the board is W = 2N+1 wide, the step is the cell height less 1, and the origin is the centre
// (220, 217) less the half sizes. Level 0 with N = 5 gives 61 cells, W = 11, step 42 and origin
// (192, 196).
struct LevelRow {
    int nLevel;
    const char* szText;
    int N;
    int nCells;
    int nMines;
    int nSafe;
    int nWidth;
    int nHeight;
    int nStep;
    int nHalfWidth;
    int nHalfHeight;
    int nOriginX;
    int nOriginY;
    int W;
};

// GoogleTest finds this through LevelRow's namespace, so the two must stay together; without it a
// failure would print the row as bytes.
void PrintTo(const LevelRow& row, std::ostream* os) { *os << "level " << row.nLevel; }

class LevelTableTest : public testing::TestWithParam<LevelRow> {};

TEST_P(LevelTableTest, SetLevelDerivesEveryColumn)
{
    const LevelRow& row = GetParam();
    BoardGeometry geo;
    geo.SetLevel(row.nLevel, kLevelCount);
    EXPECT_EQ(std::string(LevelOf(row.nLevel).pszButtonText), row.szText);
    EXPECT_EQ(geo.m_nLevel, row.nLevel);
    EXPECT_EQ(geo.m_nRadius, row.N);
    EXPECT_EQ(geo.m_nCellNum, row.nCells);
    EXPECT_EQ(geo.m_nMineNum, row.nMines);
    EXPECT_EQ(geo.m_nCellNum - geo.m_nMineNum, row.nSafe);
    EXPECT_EQ(geo.m_nCellWidth, row.nWidth);
    EXPECT_EQ(geo.m_nCellHeight, row.nHeight);
    EXPECT_EQ(geo.m_nCellStep, row.nStep);
    EXPECT_EQ(geo.m_nHalfWidth, row.nHalfWidth);
    EXPECT_EQ(geo.m_nHalfHeight, row.nHalfHeight);
    EXPECT_EQ(geo.m_nCenterX, 220);
    EXPECT_EQ(geo.m_nCenterY, 217);
    EXPECT_EQ(geo.m_nOriginX, row.nOriginX);
    EXPECT_EQ(geo.m_nOriginY, row.nOriginY);
    EXPECT_EQ(geo.m_nBoardWidth, row.W);
    // The board is stored as a full square, so it also has room for the corners outside the
    // hexagon.
    EXPECT_EQ(geo.m_nBoardSize, row.W * row.W);
}

TEST_P(LevelTableTest, ClassifyCellGivesTheHexagonAndItsWallRing)
{
    const LevelRow& row = GetParam();
    BoardGeometry geo;
    geo.SetLevel(row.nLevel, kLevelCount);
    int nInterior = 0;
    int nWall = 0;
    for (int k = -row.N; k <= row.N; ++k) {
        for (int j = -row.N; j <= row.N; ++j) {
            // Hex distance through cube coordinates, independent of the
            // row limits the game uses.
            const int x = j;
            // Odd columns sit half a cell lower, which this takes out. j & 1 is 1 for negative odd
            // columns too, so the division is always exact: j = -1 gives (-1 - 1) / 2 = -1. Cell
            // (-1, 0) becomes x = -1, z = 1, y = 0, at distance 1 from the centre.
            const int z = k - (j - (j & 1)) / 2;
            const int y = -x - z;
            const int nDistance = std::max({std::abs(x), std::abs(y), std::abs(z)});
            const CellKind expected = nDistance < row.N    ? CellKind::Interior
                                      : nDistance == row.N ? CellKind::Wall
                                                           : CellKind::Outside;
            ASSERT_EQ(geo.ClassifyCell(j, k), expected) << j << "," << k;
            nInterior += expected == CellKind::Interior ? 1 : 0;
            nWall += expected == CellKind::Wall ? 1 : 0;
        }
    }
    // For N = 5 that is 61 cells inside and a ring of 30 wall cells around them.
    EXPECT_EQ(nInterior, 3 * row.N * (row.N - 1) + 1);
    EXPECT_EQ(nWall, 6 * row.N);
}

TEST_P(LevelTableTest, EveryInteriorCellCentreMapsBackToItsCell)
{
    BoardGeometry geo;
    geo.SetLevel(GetParam().nLevel, kLevelCount);
    const int N = geo.m_nRadius;
    for (int k = -N; k <= N; ++k) {
        for (int j = -N; j <= N; ++j) {
            if (geo.ClassifyCell(j, k) == CellKind::Outside) {
                continue;
            }
            const CellRect r = geo.SpriteRect(j, k);
            // 99 lies beyond the columns and rows of even the largest board, so an output that was
            // never set can't pass for a cell.
            int jHit = 99;
            int kHit = 99;
            const bool bHit = geo.PointToCell(r.nLeft + geo.m_nHalfWidth, r.nTop + geo.m_nHalfHeight, jHit, kHit);
            // The centre of a wall cell is no hit, yet PointToCell must still name that cell,
            // which the next check asks of both kinds.
            EXPECT_EQ(bHit, geo.ClassifyCell(j, k) == CellKind::Interior) << j << "," << k;
            EXPECT_EQ(std::make_pair(jHit, kHit), std::make_pair(j, k));
        }
    }
}

// Tries the whole client area pixel by pixel, where the test above tries only the centres. A hit
// outside its cell's sprite would mean that a click opens a cell other than the one seen under the
// pointer.
TEST_P(LevelTableTest, EveryHitLiesInsideItsCellsSprite)
{
    BoardGeometry geo;
    geo.SetLevel(GetParam().nLevel, kLevelCount);
    std::set<std::pair<int, int>> hitCells;
    for (int Y = 0; Y < kClientHeight; ++Y) {
        for (int X = 0; X < kClientWidth; ++X) {
            int j = 0;
            int k = 0;
            if (!geo.PointToCell(X, Y, j, k)) {
                continue;
            }
            const CellRect r = geo.SpriteRect(j, k);
            ASSERT_TRUE(X >= r.nLeft && X < r.nLeft + r.nWidth && Y >= r.nTop && Y < r.nTop + r.nHeight)
                << X << "," << Y << " -> " << j << "," << k;
            hitCells.insert({j, k});
        }
    }
    // The set keeps each cell once however many pixels hit it, so its size shows whether the
    // number of cells that can be reached is the level's number of cells.
    EXPECT_EQ(static_cast<int>(hitCells.size()), geo.m_nCellNum);
}

// The names are built from the level number because GoogleTest allows only letters, digits and
// underscores there, and button texts such as "E a s y" have spaces.
INSTANTIATE_TEST_SUITE_P(AllLevels, LevelTableTest,
                         testing::Values(LevelRow{0, "Very Easy", 5, 61, 12, 49, 57, 43, 42, 28, 21, 192, 196, 11},
                                         LevelRow{1, "E a s y", 6, 91, 18, 73, 49, 37, 36, 24, 18, 196, 199, 13},
                                         LevelRow{2, "Normal", 7, 127, 26, 101, 41, 31, 30, 20, 15, 200, 202, 15},
                                         LevelRow{3, "H a r d", 9, 217, 45, 172, 33, 25, 24, 16, 12, 204, 205, 19},
                                         LevelRow{4, "Very Hard", 12, 397, 82, 315, 25, 19, 18, 12, 9, 208, 208, 25},
                                         LevelRow{5, "Final Hard", 18, 919, 191, 728, 17, 13, 12, 8, 6, 212, 211, 37}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.nLevel); });

// j and k are the expected outputs for misses as well: a point on an edge or on the wall is no hit
// but still names a cell.
struct PointCase {
    const char* szWhat;
    int X;
    int Y;
    bool bHit;
    int j;
    int k;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.szWhat; }

class PointToCellTest : public testing::TestWithParam<PointCase> {};

TEST_P(PointToCellTest, Level0)
{
    const PointCase& c = GetParam();
    BoardGeometry geo;
    geo.SetLevel(0, kLevelCount);
    int j = 99;
    int k = 99;
    EXPECT_EQ(geo.PointToCell(c.X, c.Y, j, k), c.bHit) << c.szWhat;
    EXPECT_EQ(j, c.j) << c.szWhat;
    EXPECT_EQ(k, c.k) << c.szWhat;
}

// Level 0: origin (192, 196), step 42, cells 57 x 43, slanted strip 14 wide.
INSTANTIATE_TEST_SUITE_P(Points, PointToCellTest,
                         testing::Values(PointCase{"centre", 220, 217, true, 0, 0},
                                         PointCase{"left vertex of the centre cell", 192, 217, false, 0, 0},
                                         PointCase{"top-left corner of the flat top", 206, 196, false, 0, 0},
                                         PointCase{"horizontal edge below the centre", 220, 238, false, 0, 1},
                                         PointCase{"slanted edge, xIn == e", 199, 207, false, 0, 0},
                                         PointCase{"right of the slanted edge", 200, 207, true, 0, 0},
                                         PointCase{"left of the upper slanted edge", 198, 207, true, -1, -1},
                                         PointCase{"left of the lower slanted edge", 198, 227, true, -1, 0},
                                         PointCase{"odd column, left of its lower slanted edge", 240, 290, true, 0, 2},
                                         PointCase{"centre of column -1 (odd, negative)", 178, 238, true, -1, 0},
                                         PointCase{"centre of column -3, row 2", 94, 322, true, -3, 2},
                                         PointCase{"wall cell (5, 0)", 430, 238, false, 5, 0},
                                         PointCase{"wall cell (0, -5)", 220, 7, false, 0, -5},
                                         PointCase{"outside the hexagon", 10, 10, false, -5, -5}));

TEST(BoardGeometry, NeighbourOffsetsFollowColumnParity)
{
    BoardGeometry geo;
    geo.SetLevel(0, kLevelCount);
    const int W = 11;
    // The order is upper left, up, upper right, lower right, down, lower left. In an even column
    // the upper left neighbour is in the row above, at -W - 1; an odd column sits half a cell
    // lower, so there it is in the same row, at -1.
    EXPECT_EQ(geo.NeighbourOffsets(0), (std::array<int, 6>{-W - 1, -W, -W + 1, 1, W, -1}));
    EXPECT_EQ(geo.NeighbourOffsets(-1), (std::array<int, 6>{-1, -W, 1, W + 1, W, W - 1}));
    // Columns run below zero, so parity has to hold there too: -2 counts as even and -1 as odd.
    EXPECT_EQ(geo.NeighbourOffsets(-2), geo.NeighbourOffsets(0));
    EXPECT_EQ(geo.NeighbourOffsets(3), geo.NeighbourOffsets(-1));
}

TEST(BoardGeometry, NeighboursTouchOnTheScreenClockwiseFromUpperLeft)
{
    BoardGeometry geo;
    geo.SetLevel(3, kLevelCount);
    const int s = geo.m_nCellStep;
    const int h = geo.m_nHalfHeight;
    // How far a neighbour's sprite lies from the cell's own, in the order of the offsets. At level
    // 3, with step 24 and half height 12, the upper left one is at (-24, -12).
    const std::array<std::pair<int, int>, 6> expectedShift{{{-s, -h}, {0, -s}, {s, -h}, {s, h}, {0, s}, {-s, h}}};
    const int N = geo.m_nRadius;
    for (int k = -N; k <= N; ++k) {
        for (int j = -N; j <= N; ++j) {
            // Neighbours are asked of interior cells alone. The wall ring surrounds those, so
            // their neighbours stay on the board, while a step from a wall cell could leave it.
            if (geo.ClassifyCell(j, k) != CellKind::Interior) {
                continue;
            }
            const int i = geo.Index(j, k);
            const CellRect r = geo.SpriteRect(j, k);
            const auto offsets = geo.NeighbourOffsets(j);
            for (std::size_t n = 0; n < 6; ++n) {
                const int q = i + offsets[n];
                const int jn = geo.ColumnOf(q);
                const int kn = geo.RowOf(q);
                ASSERT_NE(geo.ClassifyCell(jn, kn), CellKind::Outside);
                const CellRect rn = geo.SpriteRect(jn, kn);
                EXPECT_EQ(std::make_pair(rn.nLeft - r.nLeft, rn.nTop - r.nTop), expectedShift[n])
                    << j << "," << k << " neighbour " << n;
            }
        }
    }
}

TEST(BoardGeometry, IndexRoundTripsWithColumnAndRow)
{
    BoardGeometry geo;
    geo.SetLevel(5, kLevelCount);
    // Goes from index to cell and back over the full square, corners included; at level 5 that is
    // 37 * 37 = 1369 entries.
    for (int q = 0; q < geo.m_nBoardSize; ++q) {
        ASSERT_EQ(geo.Index(geo.ColumnOf(q), geo.RowOf(q)), q);
    }
    EXPECT_EQ(geo.CenterIndex(), geo.Index(0, 0));
}

using BoardGeometryDeathTest = testing::TestWithParam<std::pair<int, int>>;

TEST_P(BoardGeometryDeathTest, LevelOutOfRangeStopsTheProgram)
{
    const auto [nLevel, nLevelNum] = GetParam();
    BoardGeometry geo;
    // The call runs in a child process, so the abort does not end the test program. The text is a
    // pattern for what the child writes to its error output: the failed condition, then kov_main
    // somewhere after it.
    EXPECT_DEATH(geo.SetLevel(nLevel, nLevelNum), "nLevel >= 0 && nLevel < m_nLevelNum.*kov_main");
}

// One level below the range and two just past its end. The pair (5, 5) shows that the limit is the
// number passed in, since level 5 is valid when there are six levels.
INSTANTIATE_TEST_SUITE_P(OutOfRange, BoardGeometryDeathTest,
                         testing::Values(std::make_pair(-1, 6), std::make_pair(5, 5), std::make_pair(6, 6)));

} // namespace
} // namespace kov
