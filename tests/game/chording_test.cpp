#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_flow_fixture.h"

namespace kov {
namespace {

using test::Cell;
using test::EventLog;
using test::GameFlowTest;

// Level 0 with twelve mines. Opening the centre leaves, among others, the
// number 1 at (2, -1): its mine is (2, -2), its covered safe neighbours
// (3, -2) (a 3) and (3, -1) (a 1). The 1 at (-1, 1) has its mine at
// (-2, 1) and the empty (-1, 2) beside it, which floods.
const std::set<Cell> kMines{{-4, 2}, {-3, -1}, {-2, 1}, {0, -3}, {0, 4},  {1, 2},
                            {2, -2}, {2, 3},   {3, -3}, {3, 0},  {4, -2}, {4, 2}};

struct ChordCase {
    const char* szName;
    std::vector<Cell> flags;
    std::vector<Cell> secondMarks;
    Cell number;
    MouseButton button;
    bool bChording;
    // Every other safe cell opened first, every mine flagged.
    bool bAllElseDone;
    std::set<Cell> opened;
    GameState after;
};

void PrintTo(const ChordCase& c, std::ostream* os) { *os << c.szName; }

// The game up to the chord: the marks, and where the case says so every
// other safe cell opened and every mine flagged.
void PlayUpToTheChord(GameFlowTest& game, const ChordCase& c)
{
    if (c.bAllElseDone) {
        for (const Cell& cell : test::InteriorCells(game.Geo())) {
            if (game.Value(cell) < cvMine && c.opened.count(cell) == 0) {
                game.Click(mbLeft, cell);
            }
        }
        for (const Cell& mine : kMines) {
            game.Click(mbRight, mine);
        }
    }
    for (const Cell& cell : c.flags) {
        game.Click(mbRight, cell);
    }
    for (const Cell& cell : c.secondMarks) {
        game.Click(mbRight, cell);
        game.Click(mbRight, cell);
    }
}

class ChordTest : public GameFlowTest, public testing::WithParamInterface<ChordCase> {
protected:
    void SetUp() override
    {
        m_field.LayBoard(test::PoolWithMinesAt(Geo(), kMines));
        StartPlaying();
        m_flow.SetChording(GetParam().bChording);
    }
};

TEST_P(ChordTest, OpensExactlyTheUnmarkedNeighboursOfAMatchedNumber)
{
    const ChordCase& c = GetParam();
    PlayUpToTheChord(*this, c);
    ASSERT_EQ(m_flow.State(), gsPlaying);
    const std::vector<int> before = m_field.Board();
    m_sound.m_cues.clear();

    Click(c.button, c.number);

    EXPECT_EQ(m_flow.State(), c.after);
    for (const Cell& cell : test::InteriorCells(Geo())) {
        const int nIndex = Geo().Index(cell.first, cell.second);
        const int nBefore = before[static_cast<std::size_t>(nIndex)];
        if (c.opened.count(cell) != 0) {
            EXPECT_EQ(Value(cell), nBefore + cvOpened) << cell.first << "," << cell.second;
        } else {
            EXPECT_EQ(Value(cell), nBefore) << cell.first << "," << cell.second;
        }
    }
    // The explosion of a loss, the music stopped at a win, else silence.
    const EventLog cues = c.after == gsLost  ? EventLog{"PlaySE 1", "StopBGM"}
                          : c.after == gsWon ? EventLog{"StopBGM"}
                                             : EventLog{};
    EXPECT_EQ(m_sound.m_cues, cues);
}

const std::vector<Cell> kMineOfTheOne{{2, -2}};

INSTANTIATE_TEST_SUITE_P(
    Boards, ChordTest,
    testing::Values(
        ChordCase{"Matched", kMineOfTheOne, {}, {2, -1}, mbLeft, true, false, {{3, -2}, {3, -1}}, gsPlaying},
        ChordCase{"MatchedWithTheMiddleButton",
                  kMineOfTheOne,
                  {},
                  {2, -1},
                  mbMiddle,
                  true,
                  false,
                  {{3, -2}, {3, -1}},
                  gsPlaying},
        ChordCase{"NoFlag", {}, {}, {2, -1}, mbLeft, true, false, {}, gsPlaying},
        ChordCase{"TooManyFlags", {{2, -2}, {3, -1}}, {}, {2, -1}, mbLeft, true, false, {}, gsPlaying},
        ChordCase{"SecondMarkIsNoFlag", {}, {{2, -2}}, {2, -1}, mbLeft, true, false, {}, gsPlaying},
        ChordCase{
            "SecondMarkStaysClosed", kMineOfTheOne, {{3, -2}}, {2, -1}, mbLeft, true, false, {{3, -1}}, gsPlaying},
        // The neighbours are pressed clockwise from the upper left: the
        // mine at the top comes before (3, -2), and nothing after it.
        ChordCase{"WrongFlagLoses", {{3, -1}}, {}, {2, -1}, mbLeft, true, false, {{2, -2}}, gsLost},
        ChordCase{"Floods",
                  {{-2, 1}},
                  {},
                  {-1, 1},
                  mbLeft,
                  true,
                  false,
                  {{-3, 2}, {-2, 2}, {-2, 3}, {-1, 2}, {-1, 3}, {0, 3}},
                  gsPlaying},
        ChordCase{"Wins", {}, {}, {2, -1}, mbLeft, true, true, {{3, -2}, {3, -1}}, gsWon},
        ChordCase{"RightButtonOnANumber", kMineOfTheOne, {}, {2, -1}, mbRight, true, false, {}, gsPlaying},
        ChordCase{"Off", kMineOfTheOne, {}, {2, -1}, mbLeft, false, false, {}, gsPlaying},
        ChordCase{"OffMiddleButton", kMineOfTheOne, {}, {2, -1}, mbMiddle, false, false, {}, gsPlaying}),
    [](const testing::TestParamInfo<ChordCase>& info) { return std::string(info.param.szName); });

// A chord is the left presses on the cells it opens, one after the other:
// the same drawing, sounds, win or loss and clock, call for call.
class ChordTwinTest : public ChordTest {};

TEST_P(ChordTwinTest, DoesWhatLeftPressesOnItsCellsDo)
{
    const ChordCase& c = GetParam();
    test::TwinGame twin;
    twin.m_field.LayBoard(test::PoolWithMinesAt(Geo(), kMines));
    twin.StartPlaying();
    PlayUpToTheChord(*this, c);
    PlayUpToTheChord(twin, c);
    ASSERT_EQ(twin.m_field.Board(), m_field.Board());
    m_log.clear();
    twin.m_log.clear();

    Click(c.button, c.number);
    // The twin's presses in the order the chord makes them.
    const BoardGeometry& geo = Geo();
    const int nNumber = geo.Index(c.number.first, c.number.second);
    for (const int d : geo.NeighbourOffsets(c.number.first)) {
        const Cell cell{geo.ColumnOf(nNumber + d), geo.RowOf(nNumber + d)};
        if (c.opened.count(cell) != 0 && twin.m_flow.State() == gsPlaying) {
            twin.Click(mbLeft, cell);
        }
    }

    EXPECT_EQ(m_field.Board(), twin.m_field.Board());
    EXPECT_EQ(m_flow.State(), twin.m_flow.State());
    // One press against several: each press repaints and presents once,
    // everything between is the same.
    const auto withoutFrames = [](const EventLog& log) {
        EventLog events;
        for (const std::string& s : log) {
            if (s != "Repaint" && s != "Present") {
                events.push_back(s);
            }
        }
        return events;
    };
    EXPECT_EQ(withoutFrames(m_log), withoutFrames(twin.m_log));
}

INSTANTIATE_TEST_SUITE_P(
    Boards, ChordTwinTest,
    testing::Values(
        ChordCase{"Matched", kMineOfTheOne, {}, {2, -1}, mbLeft, true, false, {{3, -2}, {3, -1}}, gsPlaying},
        ChordCase{"WrongFlagLoses", {{3, -1}}, {}, {2, -1}, mbLeft, true, false, {{2, -2}}, gsLost},
        ChordCase{"Floods", {{-2, 1}}, {}, {-1, 1}, mbLeft, true, false, {{-1, 2}, {-2, 2}}, gsPlaying},
        ChordCase{"Wins", {}, {}, {2, -1}, mbLeft, true, true, {{3, -2}, {3, -1}}, gsWon}),
    [](const testing::TestParamInfo<ChordCase>& info) { return std::string(info.param.szName); });

} // namespace
} // namespace kov
