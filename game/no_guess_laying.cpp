#include "game/no_guess_laying.h"

#include <algorithm>
#include <climits>

#include "game/cell_values.h"
#include "game/mine_solver.h"
#include "game/pool_shuffle.h"

namespace kov {

namespace {

std::size_t Slot(int nIndex) { return static_cast<std::size_t>(nIndex); }

// One draw's layout, the solver playing it, and the moves that mend it.
class Mender {
public:
    Mender(const BoardGeometry& geo, Random15& rng);

    void Load(const std::vector<int>& pool);
    void Store(std::vector<int>& pool) const;
    // Plays from the centre opening, mending where the solver sticks; false
    // when it sticks where no move of covered mines can help.
    bool Mend(int& nMoves);

private:
    struct Mending {
        int nNumber;
        // Clear moves the mines around the number away; otherwise mines are
        // brought in until its covered cells are all mines.
        bool bClear;
    };

    bool MendOnce(int& nMoves);
    bool IsAround(int nCell, int nNumber) const;
    bool IsInSight(int nCell) const;
    void MoveMine(int nFrom, int nTo);
    int Draw(std::size_t nBelow) { return m_rng.Next() * static_cast<int>(nBelow) / 32768; }

    const BoardGeometry& m_geo;
    Random15& m_rng;
    MineSolver m_solver;
    // Board indices of the pool entries: interior cells in walking order
    // (rising index), less the centre and its six neighbours.
    std::vector<int> m_poolCells;
    std::vector<bool> m_mine;
    std::vector<int> m_count;
};

Mender::Mender(const BoardGeometry& geo, Random15& rng)
    : m_geo(geo), m_rng(rng), m_solver(geo), m_mine(Slot(geo.m_nBoardSize), false), m_count(Slot(geo.m_nBoardSize), 0)
{
    const int nCentre = geo.CenterIndex();
    const std::array<int, 6>& central = m_solver.NeighboursOf(nCentre);
    for (const int q : m_solver.InteriorCells()) {
        if (q != nCentre && std::find(central.begin(), central.end(), q) == central.end()) {
            m_poolCells.push_back(q);
        }
    }
}

void Mender::Load(const std::vector<int>& pool)
{
    for (std::size_t i = 0; i < m_poolCells.size(); ++i) {
        m_mine[Slot(m_poolCells[i])] = pool[i] == cvMine;
    }
    for (const int q : m_solver.InteriorCells()) {
        int nCount = 0;
        for (const int n : m_solver.NeighboursOf(q)) {
            nCount += (n >= 0 && m_mine[Slot(n)]) ? 1 : 0;
        }
        m_count[Slot(q)] = nCount;
    }
}

void Mender::Store(std::vector<int>& pool) const
{
    pool.assign(m_poolCells.size(), 0);
    for (std::size_t i = 0; i < m_poolCells.size(); ++i) {
        pool[i] = m_mine[Slot(m_poolCells[i])] ? cvMine : 0;
    }
}

bool Mender::Mend(int& nMoves)
{
    m_solver.Reset(m_geo.m_nMineNum);
    const int nCentre = m_geo.CenterIndex();
    m_solver.Open(nCentre, m_count[Slot(nCentre)]);
    m_solver.PlayOut(m_count);
    // Every mending settles at least the covered cells of one number, so
    // a draw always comes to an end; yet a draw that needs more mendings
    // than it has mines is hardly the draw any more, and a fresh one is
    // cheaper than its end.
    for (int nLeft = m_geo.m_nMineNum; !m_solver.IsCleared(); --nLeft) {
        if (nLeft == 0 || !MendOnce(nMoves)) {
            return false;
        }
        m_solver.PlayOut(m_count);
    }
    return true;
}

// Moving mines among covered, unproved cells changes no cell the solver
// has settled, and each of its rules fired on facts about the cells it
// settled alone, so all it proved still holds on the mended layout and it
// plays on from where it stuck instead of starting again.
bool Mender::MendOnce(int& nMoves)
{
    int nCoveredSafe = 0;
    int nCoveredMines = 0;
    for (const int q : m_solver.InteriorCells()) {
        if (m_solver.IsUnknown(q)) {
            ++(m_mine[Slot(q)] ? nCoveredMines : nCoveredSafe);
        }
    }

    // The numbers that need the fewest mines moved, so that the draw
    // changes as little as it can.
    std::vector<Mending> cheapest;
    int nCheapest = INT_MAX;
    auto consider = [&](int q, bool bClear, int nCost) {
        if (nCost < nCheapest) {
            cheapest.clear();
            nCheapest = nCost;
        }
        if (nCost == nCheapest) {
            cheapest.push_back({q, bClear});
        }
    };
    for (const int q : m_solver.InteriorCells()) {
        if (!m_solver.IsOpen(q) || m_solver.UnknownAround(q) == 0) {
            continue;
        }
        const int nAround = m_solver.UnknownAround(q);
        int nMines = 0;
        for (const int n : m_solver.NeighboursOf(q)) {
            nMines += (n >= 0 && m_solver.IsUnknown(n) && m_mine[Slot(n)]) ? 1 : 0;
        }
        if (nCoveredSafe - (nAround - nMines) >= nMines) {
            consider(q, true, nMines);
        }
        if (nCoveredMines - nMines >= nAround - nMines) {
            consider(q, false, nAround - nMines);
        }
    }
    if (cheapest.empty()) {
        return false;
    }
    const Mending mending = cheapest[Slot(Draw(cheapest.size()))];

    // The other ends of the moves: covered cells that hold what the cells
    // around the number must lose. Cells no opened cell touches come first,
    // as moving a mine there changes no count the player has seen.
    const bool bOtherEndMine = !mending.bClear;
    std::vector<int> unseen;
    std::vector<int> seen;
    for (const int q : m_solver.InteriorCells()) {
        if (m_solver.IsUnknown(q) && m_mine[Slot(q)] == bOtherEndMine && !IsAround(q, mending.nNumber)) {
            (IsInSight(q) ? seen : unseen).push_back(q);
        }
    }
    for (const int n : m_solver.NeighboursOf(mending.nNumber)) {
        if (n < 0 || !m_solver.IsUnknown(n) || m_mine[Slot(n)] != mending.bClear) {
            continue;
        }
        std::vector<int>& ends = unseen.empty() ? seen : unseen;
        const std::size_t i = Slot(Draw(ends.size()));
        const int nOther = ends[i];
        ends[i] = ends.back();
        ends.pop_back();
        if (mending.bClear) {
            MoveMine(n, nOther);
        } else {
            MoveMine(nOther, n);
        }
        ++nMoves;
    }
    return true;
}

bool Mender::IsAround(int nCell, int nNumber) const
{
    const std::array<int, 6>& around = m_solver.NeighboursOf(nNumber);
    return std::find(around.begin(), around.end(), nCell) != around.end();
}

bool Mender::IsInSight(int nCell) const
{
    const std::array<int, 6>& around = m_solver.NeighboursOf(nCell);
    return std::any_of(around.begin(), around.end(), [this](int n) { return n >= 0 && m_solver.IsOpen(n); });
}

void Mender::MoveMine(int nFrom, int nTo)
{
    m_mine[Slot(nFrom)] = false;
    m_mine[Slot(nTo)] = true;
    for (const int n : m_solver.NeighboursOf(nFrom)) {
        if (n >= 0) {
            --m_count[Slot(n)];
        }
    }
    for (const int n : m_solver.NeighboursOf(nTo)) {
        if (n >= 0) {
            ++m_count[Slot(n)];
        }
    }
    for (const int nEnd : {nFrom, nTo}) {
        for (const int n : m_solver.NeighboursOf(nEnd)) {
            if (n >= 0 && m_solver.IsOpen(n)) {
                m_solver.Recount(n, m_count[Slot(n)]);
            }
        }
    }
}

} // namespace

NoGuessOutcome DrawNoGuessPool(const BoardGeometry& geo, Random15& rng, std::vector<int>& pool)
{
    Mender mender(geo, rng);
    NoGuessOutcome outcome;
    while (!outcome.bNoGuess && outcome.nDraws < kNoGuessDrawLimit) {
        ++outcome.nDraws;
        mender.Load(ShufflePool(rng, geo.m_nCellNum - 7, geo.m_nMineNum));
        outcome.bNoGuess = mender.Mend(outcome.nMoves);
    }
    mender.Store(pool);
    return outcome;
}

} // namespace kov
