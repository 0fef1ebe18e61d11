#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board_helpers.h"
#include "game/game_figures.h"
#include "game/level_table.h"
#include "game/mine_field.h"
#include "recording_painter.h"

namespace kov {
namespace {

using test::Cell;
using test::Ring;
using test::Rings;

struct BbbvCase {
    const char* szName;
    std::set<Cell> (*pMines)(const BoardGeometry&);
    int nBbbv; // counted by hand
};

void PrintTo(const BbbvCase& c, std::ostream* os) { *os << c.szName; }

class BbbvTest : public testing::TestWithParam<BbbvCase> {
protected:
    BbbvTest() { m_field.SetLevel(0, kLevelCount); }

    // The board as a game leaves it after its start: the centre's opening open.
    GameFigures FiguresAtStart(const std::set<Cell>& mines)
    {
        m_field.LayBoard(test::PoolWithMinesAt(m_field.Geometry(), mines));
        m_field.OpenCell(m_field.Geometry().CenterIndex());
        return FiguresOf(m_field.Geometry(), m_field.Board(), {});
    }

    Random15 m_rng;
    test::RecordingPainter m_painter;
    MineField m_field{m_rng, m_painter, [](const std::string& s) { ADD_FAILURE() << s; }};
};

TEST_P(BbbvTest, CountsWhatThePlayerMustOpen)
{
    const GameFigures figures = FiguresAtStart(GetParam().pMines(m_field.Geometry()));
    EXPECT_EQ(figures.nBbbv, GetParam().nBbbv);
    EXPECT_EQ(figures.nBbbvSolved, 0);
}

INSTANTIATE_TEST_SUITE_P(HandMadeBoards, BbbvTest,
                         testing::Values(
                             // One opening from wall to wall, the centre's: nothing left to press.
                             BbbvCase{"AllZeros", [](const BoardGeometry&) { return std::set<Cell>{}; }, 0},
                             // The centre's opening ends at ring 1; ring 3's numbers border the
                             // zeros along the wall, one opening.
                             BbbvCase{"RingOfMinesAroundTheCentre",
                                      [](const BoardGeometry& geo) { return Ring(geo, 2); }, 1},
                             // Every wall cell, corners with three neighbours and the others with
                             // four, is a number with only numbers and mines around: 24 presses.
                             // Ring 2's numbers border the centre's opening.
                             BbbvCase{"NumbersAlongTheWall", [](const BoardGeometry& geo) { return Ring(geo, 3); }, 24},
                             // Ring 3, between two rings of mines: 18 numbers, each alone.
                             BbbvCase{"IsolatedRing",
                                      [](const BoardGeometry& geo) {
                                          return Rings(geo, {2, 4});
                                      },
                                      18},
                             // Mines at (3,-3) and (3,0) leave (4,-1) a zero on its own, whose
                             // numbers (3,-2) and (3,-1) also border the centre's opening. The
                             // rest, (4,2) with it, joins the centre's opening past (3,2).
                             BbbvCase{"OpeningTouchingTheCentres",
                                      [](const BoardGeometry&) {
                                          return std::set<Cell>{{3, -3}, {3, 0}};
                                      },
                                      1},
                             // Ring 2 mined, and (3,0) and (3,-3) cut the zeros along the wall
                             // in two: (4,-1) alone, and the long rest. (2,-2) is left with
                             // numbers and mines only around it: three presses.
                             BbbvCase{"WallOpeningCutInTwo",
                                      [](const BoardGeometry& geo) {
                                          std::set<Cell> mines = Ring(geo, 2);
                                          mines.insert({{3, 0}, {3, -3}});
                                          return mines;
                                      },
                                      3},
                             // Mines everywhere but a corner and the wall cell beside it: two
                             // numbers side by side, one press each.
                             BbbvCase{"TwoNumbersInACorner",
                                      [](const BoardGeometry& geo) {
                                          std::set<Cell> mines = Rings(geo, {2, 3, 4});
                                          mines.erase({0, -4});
                                          mines.erase({1, -4});
                                          return mines;
                                      },
                                      2}),
                         [](const testing::TestParamInfo<BbbvCase>& info) { return std::string(info.param.szName); });

TEST_F(BbbvTest, SolvedCountsOpeningsAndNumbersFullyOpen)
{
    // Rings 2 and 4 mined: ring 3's 18 numbers, each alone.
    const std::set<Cell> mines = Rings(m_field.Geometry(), {2, 4});
    FiguresAtStart(mines);
    const BoardGeometry& geo = m_field.Geometry();
    for (const Cell& c : {Cell{0, -3}, Cell{3, -2}, Cell{-3, 1}}) {
        m_field.OpenCell(geo.Index(c.first, c.second));
    }
    m_field.MarkCell(geo.Index(1, -3)); // a flag on a number solves nothing
    GameFigures figures = FiguresOf(geo, m_field.Board(), {});
    EXPECT_EQ(figures.nBbbv, 18);
    EXPECT_EQ(figures.nBbbvSolved, 3);

    // Ring 2 mined: the wall's opening is solved only once all of it is open.
    FiguresAtStart(Ring(geo, 2));
    m_field.OpenCell(geo.Index(0, -3)); // a number of that opening
    EXPECT_EQ(FiguresOf(geo, m_field.Board(), {}).nBbbvSolved, 0);
    m_field.OpenCell(geo.Index(0, -4)); // a zero: the flood opens the rest
    figures = FiguresOf(geo, m_field.Board(), {});
    EXPECT_EQ(figures.nBbbv, 1);
    EXPECT_EQ(figures.nBbbvSolved, 1);
}

TEST(GameFiguresTest, ClicksCountEveryPressAndEffectiveOnlyChanges)
{
    const std::vector<LoggedPress> presses{
        {100, LoggedButton::Left, PressEffect::Opened, 0, -3},
        {200, LoggedButton::Left, PressEffect::Nothing, 0, -3},
        {300, LoggedButton::Right, PressEffect::Marked, 0, -2},
        {400, LoggedButton::Middle, PressEffect::Chorded, 0, -3},
        {500, LoggedButton::Right, PressEffect::Nothing, 0, 0},
    };
    BoardGeometry geo;
    geo.SetLevel(0, kLevelCount);
    const GameFigures figures =
        FiguresOf(geo, std::vector<int>(static_cast<std::size_t>(geo.m_nBoardSize), cvWall), presses);
    EXPECT_EQ(figures.nClicks, 5);
    EXPECT_EQ(figures.nEffectiveClicks, 3);
}

TEST(GameFiguresTest, RatesOnlyWhereTheyMeanSomething)
{
    FinishedGame game;
    game.result = GameResult::Won;
    game.dwTime = 12500;
    game.figures = {25, 25, 40, 30};
    EXPECT_DOUBLE_EQ(BbbvPerSecond(game.result, game.figures, game.dwTime).value_or(-1), 2.0);
    EXPECT_DOUBLE_EQ(Ioe(game.figures).value_or(-1), 0.625);

    EXPECT_FALSE(BbbvPerSecond(GameResult::Lost, game.figures, game.dwTime).has_value());
    EXPECT_FALSE(BbbvPerSecond(GameResult::Won, game.figures, 0).has_value());
    EXPECT_FALSE(Ioe(GameFigures{25, 0, 0, 0}).has_value());
    // A first click on a mine opened nothing of the board's 37.
    EXPECT_DOUBLE_EQ(Ioe(GameFigures{37, 0, 1, 1}).value_or(-1), 0.0);
    EXPECT_DOUBLE_EQ(Ioe(GameFigures{37, 12, 16, 10}).value_or(-1), 0.75);
}

} // namespace
} // namespace kov
