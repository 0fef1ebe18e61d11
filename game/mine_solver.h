#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/board_geometry.h"

namespace kov {

// The three rules a player may rely on, and nothing cleverer: a board is
// fair when these alone clear it.
enum class SolverRule {
    // One number: its covered cells hold exactly its missing mines, so when
    // that is none or all of them, they are all safe or all mines.
    Count,
    // Two numbers, one's covered cells inside the other's: the difference
    // holds the difference of their missing mines.
    Subset,
    // The Rest count over every cell still covered.
    Global,
};

struct Deduction {
    int nIndex;
    bool bMine;
    SolverRule rule;
    bool operator==(const Deduction&) const = default;
};

// Plays from what a player sees: the counts of the cells it is told are
// open, the mines it has proved itself and the number of mines on the
// board. It never sees the layout, so every claim it makes follows from
// the counts; the player's own flags are not given to it, as they may be
// wrong.
class MineSolver {
public:
    explicit MineSolver(const BoardGeometry& geo);

    // Every interior cell covered and unproved, nMineNum mines among them.
    void Reset(int nMineNum);
    // The player sees the cell open with this count.
    void Open(int nIndex, int nCount);
    // The count of an opened cell changed because mines were moved among
    // the covered, unproved cells: everything proved so far still holds.
    void Recount(int nIndex, int nCount);

    // Applies the rules until none applies. Cells proved safe stay covered
    // until Open is called for them; SafeToOpen lists them.
    void Deduce();
    // Opens every cell proved safe with the count the player would see
    // there (countAt is read only at those cells) and deduces again, until
    // the board is cleared or the rules are stuck.
    void PlayOut(const std::vector<int>& countAt);

    bool IsCleared() const { return m_nUnknownNum == 0; }
    bool IsUnknown(int nIndex) const { return StateAt(nIndex) == CellState::Unknown; }
    bool IsOpen(int nIndex) const { return StateAt(nIndex) == CellState::Opened; }
    // Covered, unproved neighbours of an opened cell.
    int UnknownAround(int nIndex) const { return m_unknownAround[Slot(nIndex)]; }
    const std::vector<int>& SafeToOpen() const { return m_safeToOpen; }
    // Every claim in the order it was made.
    const std::vector<Deduction>& Deductions() const { return m_deductions; }
    // Interior neighbours of a cell; -1 pads the list where walls are.
    const std::array<int, 6>& NeighboursOf(int nIndex) const { return m_neighbours[Slot(nIndex)]; }
    const std::vector<int>& InteriorCells() const { return m_interior; }

private:
    enum class CellState : std::uint8_t { Outside, Unknown, Safe, Mine, Opened };

    static std::size_t Slot(int nIndex) { return static_cast<std::size_t>(nIndex); }
    CellState StateAt(int nIndex) const { return m_state[Slot(nIndex)]; }
    void Enqueue(int nIndex);
    void Settle(int nIndex, bool bMine, SolverRule rule);
    bool ApplyCountRule(int nIndex);
    bool ApplySubsetRule(int nIndex);
    bool ApplySubsetRule(int nInner, int nOuter);
    bool ApplyGlobalRule();
    bool IsNeighbour(int nCell, int nOf) const;

    std::vector<int> m_interior;
    std::vector<std::array<int, 6>> m_neighbours;
    // Interior cells two steps away or nearer, -1 where walls are: the
    // only numbers whose covered cells can overlap a number's own.
    std::vector<std::array<int, 18>> m_nearby;

    std::vector<CellState> m_state;
    // For opened cells: mines not yet proved among the neighbours, and
    // neighbours still covered and unproved.
    std::vector<int> m_missing;
    std::vector<int> m_unknownAround;
    std::vector<bool> m_queued;
    std::vector<int> m_queue;
    std::vector<int> m_safeToOpen;
    std::vector<Deduction> m_deductions;
    int m_nUnknownNum = 0;
    int m_nMinesLeft = 0;
};

} // namespace kov
