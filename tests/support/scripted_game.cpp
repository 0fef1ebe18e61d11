#include "scripted_game.h"

#include <cstdint>
#include <stdexcept>

#include "game/clock_text.h"

namespace kov::test {

namespace {

// A game that has not ended after this many steps is a fault of the script.
constexpr int kMostSteps = 400000;
// How far past the limit the clock jumps when the machine wakes.
constexpr std::uint32_t kLongestJump = 400000;

bool IsClosedSafe(int v) { return IsMarkable(v) && ContentOf(v) != cvMine; }
bool IsUnflaggedMine(int v) { return HoldsMine(v) && IsMarkable(v) && StateOf(v) != csFlag; }
bool IsMarkedMine(int v) { return HoldsMine(v) && IsMarkable(v) && StateOf(v) != csClosed; }
bool IsOpenableMine(int v) { return IsOpenable(v) && ContentOf(v) == cvMine; }
bool IsFlag(int v) { return IsPlayCell(v) && StateOf(v) == csFlag; }
bool IsOpened(int v) { return IsPlayCell(v) && StateOf(v) == csOpened; }
bool IsCovered(int v) { return IsMarkable(v); }
bool IsInterior(int v) { return IsPlayCell(v); }

} // namespace

void SteadyTimer::Start(int nIntervalMs)
{
    m_bRunning = true;
    m_dwInterval = static_cast<std::uint32_t>(nIntervalMs);
    m_dwDue = m_dwNow + m_dwInterval;
}

void SteadyTimer::Pass(std::uint32_t dwMs, GameFlow& flow)
{
    const std::uint32_t dwUntil = m_dwNow + dwMs;
    while (m_bRunning && static_cast<std::int32_t>(m_dwDue - dwUntil) <= 0) {
        if (static_cast<std::int32_t>(m_dwDue - m_dwNow) > 0) {
            m_dwNow = m_dwDue;
        }
        m_dwDue = m_dwNow + m_dwInterval;
        flow.Tick();
    }
    m_dwNow = dwUntil;
}

void SteadyTimer::PassToTick(GameFlow& flow)
{
    if (m_bRunning) {
        const std::int32_t nAhead = static_cast<std::int32_t>(m_dwDue - m_dwNow);
        Pass(nAhead > 0 ? static_cast<std::uint32_t>(nAhead) : 0, flow);
    }
}

GamePlan RandomPlan(std::mt19937& rng, int nMaxSteps)
{
    GamePlan plan;
    plan.kind = rng() % 2 == 0 ? BoardKind::Standard : BoardKind::NoGuess;
    plan.bChording = rng() % 2 == 0;
    const std::uint32_t nFate = rng() % 20;
    plan.fate = nFate < 7    ? GameResult::Won
                : nFate < 13 ? GameResult::Lost
                : nFate < 16 ? GameResult::TimeOver
                             : GameResult::GaveUp;
    plan.bLateWin = plan.fate == GameResult::Won && rng() % 4 == 0;
    plan.nSteps = static_cast<int>(rng() % static_cast<std::uint32_t>(nMaxSteps));
    // A brisk player: every tick of a game played draws the clock, and a
    // thousand games are played.
    plan.dwMaxWait = 500;
    return plan;
}

ScriptedPlayer::ScriptedPlayer(GameFlow& flow, MineField& field, SteadyTimer& timer, std::uint32_t nSeed)
    : m_flow(flow), m_field(field), m_timer(timer), m_keys(flow, field), m_rng(nSeed)
{
}

void ScriptedPlayer::Play(const GamePlan& plan, const std::function<void()>& beforeGiveUp)
{
    m_plan = plan;
    m_flow.SetChording(plan.bChording);
    m_keys.ResetCursor();
    // A game starts with a left press anywhere on the board, Space, or the
    // start item.
    switch (m_rng() % 3) {
    case 0:
        Press(mbLeft, Pick(Cells(IsInterior)));
        break;
    case 1:
        m_keys.KeyDown(PlayKey::Up);
        m_keys.KeyDown(PlayKey::Open);
        break;
    default:
        m_flow.StartOrGiveUp();
        break;
    }
    m_timer.Pass(1, m_flow);
    if (m_flow.State() != gsPlaying) {
        throw std::logic_error("the scripted game did not start");
    }
    for (int nStep = 0; !Over(); ++nStep) {
        if (nStep == kMostSteps) {
            throw std::logic_error("the scripted game does not end");
        }
        Wait();
        if (m_plan.fate == GameResult::Won) {
            Step(m_rng() % 4 == 0);
        } else if (nStep < m_plan.nSteps) {
            Step(m_rng() % 2 == 0);
        } else if (m_plan.fate == GameResult::Lost) {
            Lose();
        } else if (m_plan.fate == GameResult::TimeOver) {
            m_timer.Jump(kClockLimit + m_rng() % kLongestJump);
            m_timer.Pass(0, m_flow);
        } else {
            m_timer.PassToTick(m_flow);
            beforeGiveUp();
            m_flow.StartOrGiveUp();
        }
    }
}

std::vector<int> ScriptedPlayer::Cells(bool (*pTest)(int)) const
{
    std::vector<int> cells;
    const BoardGeometry& geo = m_field.Geometry();
    for (int q = 0; q < geo.m_nBoardSize; ++q) {
        if (geo.ClassifyCell(geo.ColumnOf(q), geo.RowOf(q)) == CellKind::Interior && pTest(Value(q))) {
            cells.push_back(q);
        }
    }
    return cells;
}

// Now and then two presses in the same millisecond, or a press right on a
// tick; mostly a player's pace.
void ScriptedPlayer::Wait()
{
    const std::uint32_t n = m_rng() % 8;
    if (n == 1) {
        m_timer.PassToTick(m_flow);
    } else if (n > 1) {
        m_timer.Pass(1 + m_rng() % m_plan.dwMaxWait, m_flow);
    }
}

void ScriptedPlayer::Step(bool bNoise)
{
    if (bNoise) {
        Noise();
    } else {
        TryGoal();
    }
}

// Towards a win: every safe cell opened, then every mine flagged.
bool ScriptedPlayer::TryGoal()
{
    const std::vector<int> closedSafe = Cells(IsClosedSafe);
    if (!closedSafe.empty()) {
        if (m_field.UnflaggedNum() == 0) {
            // Every flag out: one taken back, so that an opening cannot win
            // before the plan says.
            return Click(mbRight, Pick(Cells(IsFlag)));
        }
        const int q = Pick(closedSafe);
        return Click(StateOf(Value(q)) == csClosed ? mbLeft : mbRight, q);
    }
    const std::vector<int> mines = Cells(IsUnflaggedMine);
    return !mines.empty() && Click(mbRight, Pick(mines));
}

// Presses that change the board or do nothing, but never end the game.
void ScriptedPlayer::Noise()
{
    switch (m_rng() % 8) {
    case 0:
    case 1:
        Click(mbRight, Pick(Cells(IsCovered)));
        break;
    case 2:
        Click(m_rng() % 2 == 0 ? mbLeft : mbMiddle, Pick(Cells(IsOpened)));
        break;
    case 3:
        Click(mbMiddle, Pick(Cells(IsCovered)));
        break;
    case 4:
        KeyPress();
        break;
    case 5:
        m_flow.Hint();
        break;
    case 6:
        PauseAway();
        break;
    default:
        Click(mbLeft, Pick(Cells(IsCovered)));
        break;
    }
}

// A mine opened by a press, or by a chord around a wrong flag.
void ScriptedPlayer::Lose()
{
    if (m_plan.bChording) {
        for (const int q : Cells(IsOpened)) {
            if (Loses(mbMiddle, q)) {
                Press(m_rng() % 2 == 0 ? mbLeft : mbMiddle, q);
                return;
            }
        }
    }
    const std::vector<int> mines = Cells(IsOpenableMine);
    if (!mines.empty()) {
        Press(mbLeft, Pick(mines));
        return;
    }
    // Every mine flagged or marked: a right press brings one back.
    Press(mbRight, Pick(Cells(IsMarkedMine)));
}

// A press the plan allows: no loss, and no win but the planned one.
bool ScriptedPlayer::Click(MouseButton button, int q)
{
    if (!Allowed(button, q)) {
        return false;
    }
    Press(button, q);
    return true;
}

bool ScriptedPlayer::Allowed(MouseButton button, int q)
{
    if (Loses(button, q)) {
        return false;
    }
    if (!MayWin(button, q)) {
        return true;
    }
    if (m_plan.fate != GameResult::Won) {
        return false;
    }
    if (m_plan.bLateWin) {
        // Only the last flag wins for sure; the clock jumps before it.
        if (m_field.ClosedNum() != 0) {
            return false;
        }
        m_timer.Jump(kClockLimit + m_rng() % kLongestJump);
    }
    return true;
}

void ScriptedPlayer::Press(MouseButton button, int q)
{
    const BoardGeometry& geo = m_field.Geometry();
    const CellRect r = geo.SpriteRect(geo.ColumnOf(q), geo.RowOf(q));
    const int X = r.nLeft + geo.m_nHalfWidth;
    const int Y = r.nTop + geo.m_nHalfHeight;
    m_flow.Press(button, X, Y);
    m_flow.Release(X, Y);
}

// A few steps of the cursor, then Space or F on its cell.
bool ScriptedPlayer::KeyPress()
{
    static constexpr PlayKey kArrows[] = {PlayKey::Up, PlayKey::Down, PlayKey::Left, PlayKey::Right};
    for (std::uint32_t n = 1 + m_rng() % 4; n > 0; --n) {
        m_keys.KeyDown(kArrows[m_rng() % 4]);
    }
    const bool bOpen = m_rng() % 2 == 0;
    const int q = m_field.Geometry().Index(m_keys.CursorColumn(), m_keys.CursorRow());
    const MouseButton button = bOpen ? mbLeft : mbRight;
    if (Loses(button, q) || (MayWin(button, q) && (m_plan.fate != GameResult::Won || m_plan.bLateWin))) {
        return false;
    }
    m_keys.KeyDown(bOpen ? PlayKey::Open : PlayKey::Mark);
    return true;
}

// The window goes away right on a tick and comes back later; the clock
// stands meanwhile.
void ScriptedPlayer::PauseAway()
{
    m_timer.PassToTick(m_flow);
    if (Over()) {
        return;
    }
    m_flow.SetAway(true);
    m_timer.Jump(m_rng() % 20000);
    m_flow.SetAway(false);
}

bool ScriptedPlayer::Chords(MouseButton button, int q) const
{
    const int v = Value(q);
    return m_plan.bChording && button != mbRight && StateOf(v) == csOpened && ContentOf(v) > 0 &&
           ContentOf(v) < cvMine && m_field.FlagsAround(q) == ContentOf(v);
}

bool ScriptedPlayer::Loses(MouseButton button, int q) const
{
    if (Chords(button, q)) {
        const BoardGeometry& geo = m_field.Geometry();
        for (const int d : geo.NeighbourOffsets(geo.ColumnOf(q))) {
            if (IsOpenableMine(Value(q + d))) {
                return true;
            }
        }
        return false;
    }
    return button == mbLeft && IsOpenableMine(Value(q));
}

// Whether the press could complete the board: an opening once every mine
// carries a flag, or the last flag once every safe cell is open.
bool ScriptedPlayer::MayWin(MouseButton button, int q) const
{
    const int v = Value(q);
    bool bOpens = button == mbLeft && IsOpenable(v);
    if (Chords(button, q)) {
        const BoardGeometry& geo = m_field.Geometry();
        bOpens = false;
        for (const int d : geo.NeighbourOffsets(geo.ColumnOf(q))) {
            bOpens = bOpens || IsOpenable(Value(q + d));
        }
    } else if (button != mbLeft && StateOf(v) == csClosed && IsMarkable(v)) {
        return m_field.ClosedNum() == 0 && m_field.UnflaggedNum() == 1;
    }
    return bOpens && m_field.UnflaggedNum() == 0;
}

} // namespace kov::test
