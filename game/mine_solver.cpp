/*
 * Works out safe cells and mines from the opened counts, with tallies kept per board index. Open
 * and Recount queue a number; Deduce takes numbers off the queue, tries the count rule, then the
 * subset rule, and turns to the global rule once the queue is empty. Settle records each claim,
 * updates the tallies of the opened neighbours and queues them again. PlayOut alternates Deduce
 * with opening what was proved safe. Reset must come before the first Open, which ignores cells
 * still marked Outside.
 */
#include "game/mine_solver.h"

#include <algorithm>
#include <utility>

namespace kov {

MineSolver::MineSolver(const BoardGeometry& geo)
{
    const std::size_t nSize = Slot(geo.m_nBoardSize);
    m_neighbours.assign(nSize, {-1, -1, -1, -1, -1, -1});
    m_nearby.assign(nSize, {});
    m_state.assign(nSize, CellState::Outside);
    m_missing.assign(nSize, 0);
    m_unknownAround.assign(nSize, 0);
    m_queued.assign(nSize, false);

    auto isInterior = [&geo](int q) { return geo.ClassifyCell(geo.ColumnOf(q), geo.RowOf(q)) == CellKind::Interior; };
    for (int q = 0; q < geo.m_nBoardSize; ++q) {
        if (!isInterior(q)) {
            continue;
        }
        m_interior.push_back(q);
        // The wall ring keeps every neighbour of an interior cell on the board.
        std::size_t n = 0;
        for (const int d : geo.NeighbourOffsets(geo.ColumnOf(q))) {
            if (isInterior(q + d)) {
                m_neighbours[Slot(q)][n++] = q + d;
            }
        }
    }
    // A cell has at most 6 neighbours and 12 cells one step further, so 18 slots hold them once
    // duplicates and the cell itself are dropped.
    for (const int q : m_interior) {
        std::array<int, 18>& near = m_nearby[Slot(q)];
        near.fill(-1);
        const auto nearEnd = [&near] { return std::find(near.begin(), near.end(), -1); };
        auto add = [&](int n) {
            if (n >= 0 && n != q && std::find(near.begin(), nearEnd(), n) == nearEnd()) {
                *nearEnd() = n;
            }
        };
        for (const int n : m_neighbours[Slot(q)]) {
            add(n);
            if (n >= 0) {
                for (const int nn : m_neighbours[Slot(n)]) {
                    add(nn);
                }
            }
        }
    }
    // m_queued lets a cell wait only once, so the queue never outgrows this room.
    m_queue.reserve(m_interior.size());
}

void MineSolver::Reset(int nMineNum)
{
    for (const int q : m_interior) {
        m_state[Slot(q)] = CellState::Unknown;
        m_missing[Slot(q)] = 0;
        m_unknownAround[Slot(q)] = 0;
        m_queued[Slot(q)] = false;
    }
    m_queue.clear();
    m_safeToOpen.clear();
    m_deductions.clear();
    m_nUnknownNum = static_cast<int>(m_interior.size());
    m_nMinesLeft = nMineNum;
}

void MineSolver::Open(int nIndex, int nCount)
{
    const CellState was = StateAt(nIndex);
    if (was != CellState::Unknown && was != CellState::Safe) {
        return;
    }
    m_state[Slot(nIndex)] = CellState::Opened;
    int nMines = 0;
    int nUnknown = 0;
    for (const int n : NeighboursOf(nIndex)) {
        if (n < 0) {
            continue;
        }
        switch (StateAt(n)) {
        case CellState::Mine:
            ++nMines;
            break;
        case CellState::Unknown:
            ++nUnknown;
            break;
        case CellState::Opened:
            // For a cell proved safe earlier, Settle has already lowered the neighbours' tallies
            // and m_nUnknownNum. Only a cell opened straight from Unknown lowers them here; doing
            // both would count it twice.
            if (was == CellState::Unknown) {
                --m_unknownAround[Slot(n)];
                Enqueue(n);
            }
            break;
        default:
            break;
        }
    }
    if (was == CellState::Unknown) {
        --m_nUnknownNum;
    }
    // A count of 3 beside one proved mine leaves 2 missing.
    m_missing[Slot(nIndex)] = nCount - nMines;
    m_unknownAround[Slot(nIndex)] = nUnknown;
    Enqueue(nIndex);
}

// Only the missing mines are worked out anew: moved mines change no cell's state, so
// m_unknownAround still holds. The cell must be open.
void MineSolver::Recount(int nIndex, int nCount)
{
    int nMines = 0;
    for (const int n : NeighboursOf(nIndex)) {
        nMines += (n >= 0 && StateAt(n) == CellState::Mine) ? 1 : 0;
    }
    m_missing[Slot(nIndex)] = nCount - nMines;
    Enqueue(nIndex);
}

void MineSolver::Deduce()
{
    do {
        while (!m_queue.empty()) {
            const int q = m_queue.back();
            m_queue.pop_back();
            // Cleared before the rules run, so that a claim around q can queue it again.
            m_queued[Slot(q)] = false;
            if (m_unknownAround[Slot(q)] == 0) {
                continue;
            }
            // A subset claim leaves q's own cells as they were, yet q may
            // pair with yet another number, so it is looked at again.
            if (!ApplyCountRule(q) && ApplySubsetRule(q)) {
                Enqueue(q);
            }
        }
    } while (ApplyGlobalRule());
}

void MineSolver::PlayOut(const std::vector<int>& countAt)
{
    std::vector<int> toOpen;
    for (;;) {
        Deduce();
        if (m_safeToOpen.empty()) {
            return;
        }
        toOpen.swap(m_safeToOpen);
        for (const int q : toOpen) {
            Open(q, countAt[Slot(q)]);
        }
        // Without this the next swap would hand the opened cells back to m_safeToOpen, and the
        // loop would not end.
        toOpen.clear();
    }
}

void MineSolver::Enqueue(int nIndex)
{
    if (!m_queued[Slot(nIndex)]) {
        m_queued[Slot(nIndex)] = true;
        m_queue.push_back(nIndex);
    }
}

// The cell must still be Unknown, since each call takes one off m_nUnknownNum.
void MineSolver::Settle(int nIndex, bool bMine, SolverRule rule)
{
    m_state[Slot(nIndex)] = bMine ? CellState::Mine : CellState::Safe;
    --m_nUnknownNum;
    if (bMine) {
        --m_nMinesLeft;
    } else {
        m_safeToOpen.push_back(nIndex);
    }
    m_deductions.push_back({nIndex, bMine, rule});
    for (const int n : NeighboursOf(nIndex)) {
        if (n >= 0 && StateAt(n) == CellState::Opened) {
            --m_unknownAround[Slot(n)];
            m_missing[Slot(n)] -= bMine ? 1 : 0;
            Enqueue(n);
        }
    }
}

bool MineSolver::ApplyCountRule(int nIndex)
{
    // Copied because Settle lowers m_missing of this very number as its mines are proved. With 2
    // missing in 2 covered cells, both must become mines, though the tally drops to 1 after the
    // first.
    const int nMissing = m_missing[Slot(nIndex)];
    if (nMissing != 0 && nMissing != m_unknownAround[Slot(nIndex)]) {
        return false;
    }
    for (const int n : NeighboursOf(nIndex)) {
        if (n >= 0 && IsUnknown(n)) {
            Settle(n, nMissing != 0, SolverRule::Count);
        }
    }
    return true;
}

bool MineSolver::ApplySubsetRule(int nIndex)
{
    for (const int b : m_nearby[Slot(nIndex)]) {
        if (b >= 0 && IsOpen(b) && m_unknownAround[Slot(b)] > 0 &&
            (ApplySubsetRule(nIndex, b) || ApplySubsetRule(b, nIndex))) {
            return true;
        }
    }
    return false;
}

// If all covered cells of nInner also touch nOuter, the rest of nOuter's hold the difference. With
// 1 missing in 2 cells inside 2 missing in 3, the third cell is a mine; with 1 missing in those 3,
// it is safe.
bool MineSolver::ApplySubsetRule(int nInner, int nOuter)
{
    const int nExtra = m_unknownAround[Slot(nOuter)] - m_unknownAround[Slot(nInner)];
    const int nExtraMines = m_missing[Slot(nOuter)] - m_missing[Slot(nInner)];
    if (nExtra <= 0 || (nExtraMines != 0 && nExtraMines != nExtra)) {
        return false;
    }
    for (const int n : NeighboursOf(nInner)) {
        if (n >= 0 && IsUnknown(n) && !IsNeighbour(n, nOuter)) {
            return false;
        }
    }
    for (const int n : NeighboursOf(nOuter)) {
        if (n >= 0 && IsUnknown(n) && !IsNeighbour(n, nInner)) {
            Settle(n, nExtraMines != 0, SolverRule::Subset);
        }
    }
    return true;
}

// With 3 mines left in 3 unknown cells all are mines; with none left all are safe. Success settles
// every unknown cell, so the next call returns false and Deduce ends.
bool MineSolver::ApplyGlobalRule()
{
    if (m_nUnknownNum == 0 || (m_nMinesLeft != 0 && m_nMinesLeft != m_nUnknownNum)) {
        return false;
    }
    const bool bMine = m_nMinesLeft != 0;
    for (const int q : m_interior) {
        if (IsUnknown(q)) {
            Settle(q, bMine, SolverRule::Global);
        }
    }
    return true;
}

// nCell must not be -1, which would match the padding.
bool MineSolver::IsNeighbour(int nCell, int nOf) const
{
    const std::array<int, 6>& around = NeighboursOf(nOf);
    return std::find(around.begin(), around.end(), nCell) != around.end();
}

} // namespace kov
