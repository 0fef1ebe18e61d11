#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board_helpers.h"
#include "game/hint.h"
#include "game/level_table.h"
#include "game/mine_field.h"
#include "recording_painter.h"

namespace kov {
namespace {

using test::Cell;

class HintTest : public testing::Test {
protected:
    const BoardGeometry& Geo() const { return m_field.Geometry(); }
    int At(Cell c) const { return Geo().Index(c.first, c.second); }
    Cell CellOf(int q) const { return {Geo().ColumnOf(q), Geo().RowOf(q)}; }

    Random15 m_rng;
    test::RecordingPainter m_painter;
    MineField m_field{m_rng, m_painter, [](const std::string&) { ADD_FAILURE(); }};
};

// A Very Easy board with mines on the listed cells of the ring two steps
// from the centre, and the rest of its twelve mines along the far edge,
// out of sight. Each number around the centre sees a mine, so opening the
// centre opens the central seven and nothing more.
struct HintCase {
    std::string strName;
    std::set<Cell> ringMines;
    bool bOpenCentre;
    std::vector<Cell> flags;
    std::vector<Cell> opened;
    // Any of these is a right answer; none means no hint.
    std::set<Cell> answers;
    bool bMine;
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << c.strName; }

const std::set<Cell> kGuessRing{{0, -2}, {2, 0}, {-1, 1}, {-2, -1}};
// (0,-1) sees three mines on its three covered cells; the others see one
// each, so with those three flagged the numbers beside (0,-1) free two
// cells each.
const std::set<Cell> kSafeAfterMinesRing{{-1, -2}, {0, -2}, {1, -2}, {1, 1}, {-2, 1}};
// The same three mines, but their neighbours see a second mine each
// among two covered cells: only the three mines are proved.
const std::set<Cell> kOnlyMinesRing{{-1, -2}, {0, -2}, {1, -2}, {-2, -1}, {2, 0}, {0, 2}, {-2, 1}};

std::vector<HintCase> HintCases()
{
    const std::set<Cell> topThree{{-1, -2}, {0, -2}, {1, -2}};
    return {
        {"NothingOpenNothingProved", kGuessRing, false, {}, {}, {}, false},
        {"AGuessIsNoHint", kGuessRing, true, {}, {}, {}, false},
        // Believing the flag, (0,-1) would have its one mine and call
        // (0,-2), a mine, safe.
        {"AWrongFlagIsNotBelieved", kGuessRing, true, {{1, -2}}, {}, {}, false},
        {"ASafeCellComesBeforeAMine", kSafeAfterMinesRing, true, {}, {}, {{-2, -1}, {-2, 0}, {2, -1}, {2, 0}}, false},
        {"AMineWhenNothingIsSafe", kOnlyMinesRing, true, {}, {}, topThree, true},
        {"AMineAlreadyFlaggedIsNoHint", kOnlyMinesRing, true, {{0, -2}}, {}, {{-1, -2}, {1, -2}}, true},
        {"AllProvedMinesFlaggedLeaveNoHint", kOnlyMinesRing, true, {{-1, -2}, {0, -2}, {1, -2}}, {}, {}, false},
        {"ALostGameHasNoHint", kSafeAfterMinesRing, true, {}, {{0, -2}}, {}, false},
    };
}

class HintTableTest : public HintTest, public testing::WithParamInterface<HintCase> {};

TEST_P(HintTableTest, HintsAProvedCellOrNothing)
{
    const HintCase& c = GetParam();
    m_field.SetLevel(0, kLevelCount);
    std::set<Cell> mines = c.ringMines;
    for (const Cell& cell : test::InteriorCells(Geo())) {
        if (test::HexDistance(cell, {0, 0}) == 4 && mines.size() < 12) {
            mines.insert(cell);
        }
    }
    ASSERT_EQ(static_cast<int>(mines.size()), Geo().m_nMineNum);
    m_field.LayBoard(test::PoolWithMinesAt(Geo(), mines));
    if (c.bOpenCentre) {
        m_field.OpenCell(Geo().CenterIndex());
        ASSERT_EQ(m_field.ClosedNum(), Geo().m_nCellNum - Geo().m_nMineNum - 7);
    }
    for (const Cell& f : c.flags) {
        m_field.MarkCell(At(f));
    }
    for (const Cell& o : c.opened) {
        m_field.OpenCell(At(o));
    }

    const std::optional<Deduction> hint = FindHint(m_field);

    if (c.answers.empty()) {
        EXPECT_FALSE(hint.has_value()) << CellOf(hint->nIndex).first << "," << CellOf(hint->nIndex).second;
        return;
    }
    ASSERT_TRUE(hint.has_value());
    EXPECT_EQ(c.answers.count(CellOf(hint->nIndex)), 1u)
        << CellOf(hint->nIndex).first << "," << CellOf(hint->nIndex).second;
    EXPECT_EQ(hint->bMine, c.bMine);
}

INSTANTIATE_TEST_SUITE_P(Boards, HintTableTest, testing::ValuesIn(HintCases()),
                         [](const testing::TestParamInfo<HintCase>& info) { return info.param.strName; });

// A player who does nothing but follow the hints, after flagging a few
// safe cells by mistake: every hint must be true, and on a no-guess board
// the hints alone must win the game, the wrong flags taken back on the way.
class HintPlayTest : public HintTest, public testing::WithParamInterface<int> {
protected:
    // Follows hints until there are none; false as soon as one is wrong.
    bool PlayByHints()
    {
        while (const std::optional<Deduction> hint = FindHint(m_field)) {
            const int q = hint->nIndex;
            const int v = m_field.Cell(q);
            if (hint->bMine) {
                if (v % 10 != cvMine || v >= cvFlag) {
                    ADD_FAILURE() << "a mine hint on value " << v;
                    return false;
                }
                m_field.MarkCell(q);
                continue;
            }
            if (v % 10 == cvMine || v >= cvOpened) {
                ADD_FAILURE() << "a safe hint on value " << v;
                return false;
            }
            // Flag, second mark, closed: a wrongly flagged cell takes two
            // marks before it can be opened.
            while (m_field.Cell(q) >= cvFlag) {
                m_field.MarkCell(q);
            }
            m_field.OpenCell(q);
        }
        return true;
    }
    void FlagSomeSafeCells(int nCount)
    {
        for (const int q : SafeCovered()) {
            if (nCount-- == 0) {
                break;
            }
            m_field.MarkCell(q);
        }
    }
    std::vector<int> SafeCovered() const
    {
        std::vector<int> cells;
        for (const Cell& c : test::InteriorCells(Geo())) {
            if (m_field.Cell(At(c)) < cvMine) {
                cells.push_back(At(c));
            }
        }
        return cells;
    }
};

TEST_P(HintPlayTest, HintsAloneWinEveryNoGuessBoard)
{
    m_field.SetLevel(GetParam(), kLevelCount);
    for (const std::uint32_t dwSeed : {17u, 4711u, 90210u}) {
        m_rng.Seed(dwSeed);
        ASSERT_TRUE(m_field.NewNoGuessBoard().bNoGuess);
        m_field.OpenCell(Geo().CenterIndex());
        FlagSomeSafeCells(3);
        ASSERT_TRUE(PlayByHints()) << "seed " << dwSeed;
        EXPECT_TRUE(m_field.IsWon()) << "seed " << dwSeed;
    }
}

TEST_P(HintPlayTest, HintsOnOrdinaryBoardsAreNeverWrong)
{
    m_field.SetLevel(GetParam(), kLevelCount);
    int nWon = 0;
    for (std::uint32_t dwSeed = 1; dwSeed <= 6; ++dwSeed) {
        m_rng.Seed(dwSeed);
        m_field.NewBoard();
        m_field.OpenCell(Geo().CenterIndex());
        FlagSomeSafeCells(3);
        ASSERT_TRUE(PlayByHints()) << "seed " << dwSeed;
        nWon += m_field.IsWon() ? 1 : 0;
    }
    // Most ordinary boards need a guess somewhere; the hints stop there.
    EXPECT_LT(nWon, 6);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, HintPlayTest, testing::Range(0, kLevelCount));

} // namespace
} // namespace kov
