#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "board_helpers.h"
#include "game/game_flow.h"
#include "game_flow_fakes.h"

// The game flow at level 0 over the fakes, with the moves a player makes.
namespace kov::test {

constexpr std::uint32_t kSeed = 1734250000;

inline const std::string kRestStart = "Button 1 rest";
inline const std::string kCopyLevel = "Copy 471,276,620,307";
inline const std::string kCopyStart = "Copy 455,328,620,359";
inline const std::string kCopyExit = "Copy 455,370,620,401";

// Members are public so that the parameter tables can drive the fixture.
class GameFlowTest : public testing::Test {
public:
    GameFlowTest()
    {
        m_rng.Seed(kSeed);
        m_flow.ChangeLevel(0);
        m_log.clear();
    }

    const BoardGeometry& Geo() const { return m_field.Geometry(); }
    int Value(Cell c) const { return m_field.Cell(Geo().Index(c.first, c.second)); }

    // The middle of a cell's sprite, well inside the cell.
    std::pair<int, int> PixelOf(Cell c) const
    {
        const CellRect r = Geo().SpriteRect(c.first, c.second);
        return {r.nLeft + Geo().m_nHalfWidth, r.nTop + Geo().m_nHalfHeight};
    }
    void Click(MouseButton button, Cell c)
    {
        const auto [X, Y] = PixelOf(c);
        m_flow.Press(button, X, Y);
    }
    void Tick()
    {
        ASSERT_TRUE(m_timer.IsRunning());
        m_timer.m_dwNow += static_cast<std::uint32_t>(m_timer.m_nInterval);
        m_flow.Tick();
    }
    void StartPlaying()
    {
        Click(mbLeft, {0, 0});
        Tick();
        ASSERT_EQ(m_flow.State(), gsPlaying);
    }
    std::vector<Cell> CellsWhere(bool (*pTest)(int)) const
    {
        std::vector<Cell> cells;
        for (const Cell& c : InteriorCells(Geo())) {
            if (pTest(Value(c))) {
                cells.push_back(c);
            }
        }
        return cells;
    }
    static bool IsClosedSafe(int v) { return v < cvMine; }
    static bool IsMine(int v) { return v == cvMine; }

    // Opens every safe cell still closed (a flood may open some first) and
    // flags every mine but one, by clicks; returns the mine left alone.
    Cell OpenSafeCellsAndFlagAllMinesButOne()
    {
        for (const Cell& c : CellsWhere(IsClosedSafe)) {
            if (Value(c) < cvMine) {
                Click(mbLeft, c);
            }
        }
        const std::vector<Cell> mines = CellsWhere(IsMine);
        for (std::size_t i = 0; i + 1 < mines.size(); ++i) {
            Click(mbRight, mines[i]);
        }
        return mines.back();
    }

    // Opens every safe cell and flags every mine by clicks; the flag on the
    // last mine is the winning click, made at elapsed time dwElapsed.
    void WinAt(std::uint32_t dwElapsed)
    {
        const Cell lastMine = OpenSafeCellsAndFlagAllMinesButOne();
        ASSERT_EQ(m_flow.State(), gsPlaying);
        m_timer.m_dwNow = m_flow.StartTick() + dwElapsed;
        m_log.clear();
        Click(mbRight, lastMine);
    }
    void Lose()
    {
        m_log.clear();
        Click(mbLeft, CellsWhere(IsMine).front());
        ASSERT_EQ(m_flow.State(), gsLost);
    }

    // The log without cell drawing, and the cells drawn with one column.
    EventLog Events() const
    {
        EventLog events;
        std::copy_if(m_log.begin(), m_log.end(), std::back_inserter(events),
                     [](const std::string& s) { return s.rfind("Cell ", 0) != 0; });
        return events;
    }
    int CellsDrawnWith(int nColumn) const
    {
        // Built in two steps: GCC 12 warns falsely about the one-line sum.
        std::string suffix = " ";
        suffix += std::to_string(nColumn);
        return static_cast<int>(std::count_if(m_log.begin(), m_log.end(), [&](const std::string& s) {
            return s.rfind("Cell ", 0) == 0 && s.size() > suffix.size() &&
                   s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
        }));
    }
    std::size_t IndexOf(const std::string& strEvent) const
    {
        return static_cast<std::size_t>(std::find(m_log.begin(), m_log.end(), strEvent) - m_log.begin());
    }

    EventLog m_log;
    Random15 m_rng;
    LoggingPainter m_painter{m_log};
    MineField m_field{m_rng, m_painter, [](const std::string& s) { ADD_FAILURE() << s; }};
    RecordingScreen m_screen{m_log};
    RecordingWindow m_window{m_log};
    FakeTimer m_timer;
    RecordingSound m_sound{m_log};
    ScriptedPrompter m_prompter{m_log};
    GameFlow m_flow{m_field, m_screen, m_window, m_timer, m_sound, m_prompter};
};

// A second game beside the test's own, to play the same moves another way.
struct TwinGame : GameFlowTest {
    void TestBody() override {}
};

// Every state a game passes through, reached by playing, with the interval
// its timer runs at (0: stopped).
struct StateCase {
    const char* szName;
    void (*pSetup)(GameFlowTest&);
    GameState state;
    int nInterval;
};

inline auto AllStates()
{
    return testing::Values(StateCase{"Idle", [](GameFlowTest&) {}, gsIdle, 0},
                           StateCase{"Starting",
                                     [](GameFlowTest& t) {
                                         t.Click(mbLeft, {0, 0});
                                     },
                                     gsStarting, 1},
                           StateCase{"Playing", [](GameFlowTest& t) { t.StartPlaying(); }, gsPlaying, 50},
                           StateCase{"Won",
                                     [](GameFlowTest& t) {
                                         t.StartPlaying();
                                         t.WinAt(2000);
                                     },
                                     gsWon, 50},
                           StateCase{"LostBetweenTicks",
                                     [](GameFlowTest& t) {
                                         t.StartPlaying();
                                         t.Lose();
                                         t.Tick();
                                     },
                                     gsLost, 50},
                           StateCase{"Resetting",
                                     [](GameFlowTest& t) {
                                         t.StartPlaying();
                                         t.Lose();
                                         t.Tick();
                                         t.Tick();
                                     },
                                     gsResetting, 1});
}

inline std::string StateName(const testing::TestParamInfo<StateCase>& info) { return info.param.szName; }
inline void PrintTo(const StateCase& c, std::ostream* os) { *os << c.szName; }

} // namespace kov::test
