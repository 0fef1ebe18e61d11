/*
 * Keeps one int per cell of a board whose cells have six neighbours, and draws its changes through
 * the painter. SetLevel sizes the buffers and must run before a board is laid; NewBoard then gets
 * a pool, and LayBoard turns it into mines, neighbour counts and counters. OpenCell and MarkCell
 * change the cell values and the counters that IsWon reads. RevealMines, HideBoard and
 * RestoreBoard only repaint, so the values stay and the in-play look can be put back.
 */
#include "game/mine_field.h"

#include <algorithm>
#include <new>
#include <utility>

#include "game/always_assert.h"
#include "game/player_texts.h"
#include "game/pool_shuffle.h"

namespace kov {

namespace {

// The centre and its six neighbours: a game starts by opening the centre, so
// these never hold a mine.
bool IsCentralCell(int j, int k) { return (j >= -1 && j <= 1 && k >= -1 && k <= 0) || (j == 0 && k == 1); }

// The covered, flag and second-mark columns follow each other as the states do.
int MarkColumn(CellState state) { return scCovered + static_cast<int>(state); }

} // namespace

// The random source and the painter are held by reference and must outlive the field.
MineField::MineField(Random15& rng, BoardPainter& painter, FatalHandler onFatal)
    : m_rng(rng), m_painter(painter), m_onFatal(std::move(onFatal))
{
}

void MineField::SetLevel(int nLevel, int nLevelNum)
{
    // Everything is built in locals first, so a failed allocation leaves the members as they were.
    BoardGeometry geo;
    geo.SetLevel(nLevel, nLevelNum);
    std::vector<int> board;
    std::vector<int> queue;
    std::vector<int> laidPool;
    try {
        board.resize(static_cast<std::size_t>(geo.m_nBoardSize));
        queue.resize(static_cast<std::size_t>(geo.m_nBoardSize));
        // So that LayBoard keeps its copy without allocating.
        laidPool.reserve(static_cast<std::size_t>(geo.m_nCellNum - 7));
    } catch (const std::bad_alloc&) {
        m_onFatal(kTextOutOfMemory);
        return;
    }
    m_geo = geo;
    m_pBoard = std::move(board);
    m_queue = std::move(queue);
    m_laidPool = std::move(laidPool);
}

void MineField::NewBoard()
{
    if (m_bNoGuessLaying) {
        NewNoGuessBoard();
        return;
    }
    std::vector<int> pool;
    try {
        pool = ShufflePool(m_rng, PoolSize(), m_geo.m_nMineNum);
    } catch (const std::bad_alloc&) {
        m_onFatal(kTextOutOfMemory);
        return;
    }
    // LayBoard does not touch m_kind, so each caller that knows the kind sets it after laying.
    LayBoard(pool);
    m_kind = BoardKind::Standard;
}

NoGuessOutcome MineField::NewNoGuessBoard()
{
    std::vector<int> pool;
    NoGuessOutcome outcome{};
    try {
        outcome = DrawNoGuessPool(m_geo, m_rng, pool);
    } catch (const std::bad_alloc&) {
        m_onFatal(kTextOutOfMemory);
        return outcome;
    }
    LayBoard(pool);
    // A draw the laying gave up on is a board like any other; its wins are
    // not the fair boards' to rank.
    m_kind = outcome.bNoGuess ? BoardKind::NoGuess : BoardKind::Standard;
    return outcome;
}

// Walks row by row, left to right, taking one pool entry per interior cell outside the central
// seven. The pool's order therefore decides where each mine lies.
void MineField::LayBoard(const std::vector<int>& pool)
{
    AssertAlways(pool.size() == static_cast<std::size_t>(PoolSize()), "pool.size() == PoolSize()", "mine_field");
    m_laidPool = pool;
    m_painter.BeginBoardScreen(m_geo);
    std::fill(m_pBoard.begin(), m_pBoard.end(), 0);

    const int N = m_geo.m_nRadius;
    auto nextFromPool = pool.begin();
    for (int k = -N; k <= N; ++k) {
        for (int j = -N; j <= N; ++j) {
            const int q = m_geo.Index(j, k);
            switch (m_geo.ClassifyCell(j, k)) {
            case CellKind::Outside:
                At(q) = cvOutside;
                break;
            case CellKind::Wall:
                At(q) = cvWall;
                m_painter.DrawCell(j, k, scWall);
                break;
            case CellKind::Interior:
                m_painter.DrawCell(j, k, scCovered);
                // The test for a central cell comes first, so such a cell uses up no pool entry. A
                // cell without a mine is left unwritten, as mines walked earlier may already have
                // raised its count: with one mine before it and one after, it goes 0, 1, 2.
                if (IsCentralCell(j, k) || *nextFromPool++ != cvMine) {
                    break;
                }
                At(q) = cvMine;
                // Cells walked later that turn out to be mines or walls
                // overwrite the count they receive here.
                for (const int d : m_geo.NeighbourOffsets(j)) {
                    if (At(q + d) < kMostNeighbourMines) {
                        ++At(q + d);
                    }
                }
                break;
            }
        }
    }

    // Counts the cells without a mine that are still to be opened; it reaches 0 when the last of
    // them is open.
    m_nClosedNum = m_geo.m_nCellNum - m_geo.m_nMineNum;
    m_nUnflaggedNum = m_geo.m_nMineNum;
    m_nRestNum = m_geo.m_nMineNum;
    m_painter.FinishBoardScreen(m_nRestNum, m_geo.m_nMineNum);
}

int MineField::OpenCell(int nIndex)
{
    if (!IsOnBoard(nIndex)) {
        return -1;
    }
    const int v = At(nIndex);
    if (!IsOpenable(v)) {
        return -1;
    }

    // A cell is marked opened as it is queued, so none is queued twice and
    // the queue, sized like the board, cannot overflow.
    std::size_t n = 0;
    m_queue[n++] = nIndex;
    At(nIndex) = OpenedValue(v);
    // Spreads breadth first: r chases n through the queue and the loop ends when it catches up. An
    // empty cell ringed by six covered numbers gives n = 7, and m_nClosedNum falls by 7.
    if (v == 0) {
        for (std::size_t r = 0; r < n; ++r) {
            const int c = m_queue[r];
            // Numbered cells are opened but not spread from; they form the rim of the opened area.
            if (ContentOf(At(c)) != 0) {
                continue;
            }
            for (const int d : m_geo.NeighbourOffsets(m_geo.ColumnOf(c))) {
                if (IsOpenable(At(c + d)) && !HoldsMine(At(c + d))) {
                    m_queue[n++] = c + d;
                    At(c + d) = OpenedValue(At(c + d));
                }
            }
        }
    }
    m_nClosedNum -= static_cast<int>(n);

    for (std::size_t r = 0; r < n; ++r) {
        // The content serves directly as the sprite column, so a count of 3 is drawn from column
        // 3.
        DrawAt(m_queue[r], ContentOf(At(m_queue[r])));
    }
    return v;
}

int MineField::MarkCell(int nIndex)
{
    if (!IsOnBoard(nIndex)) {
        return -1;
    }
    const int v = At(nIndex);
    if (!IsMarkable(v)) {
        return -1;
    }
    const int vNew = NextMarkValue(v);
    At(nIndex) = vNew;
    const CellState b = StateOf(vNew);
    DrawAt(nIndex, MarkColumn(b));
    // The two counters part at the second mark: it gives back the unflagged count at once, the
    // rest count only when the mark is cleared. From 10 and 10, a flag makes them 9 and 9, a
    // second mark 10 and 9, a bare cover 10 and 10. Neither looks at whether a mine lies below,
    // and both go negative when there are more flags than mines.
    m_nUnflaggedNum += (b == csSecondMark ? 1 : 0) - (b == csFlag ? 1 : 0);
    m_nRestNum += (b == csClosed ? 1 : 0) - (b == csFlag ? 1 : 0);
    m_painter.DrawRest(m_nRestNum, m_geo.m_nMineNum);
    return vNew;
}

// Neighbours are read without a range check, so nIndex must be an interior cell.
int MineField::FlagsAround(int nIndex) const
{
    int nFlags = 0;
    for (const int d : m_geo.NeighbourOffsets(m_geo.ColumnOf(nIndex))) {
        const int v = Cell(nIndex + d);
        if (IsPlayCell(v) && StateOf(v) == csFlag) {
            ++nFlags;
        }
    }
    return nFlags;
}

void MineField::RevealMines()
{
    for (int q = 0; q < m_geo.m_nBoardSize; ++q) {
        const int v = At(q);
        if (!IsPlayCell(v)) {
            continue;
        }
        const CellState state = StateOf(v);
        // Rightly flagged mines and the opened mine need no repaint; they keep the sprite they
        // have.
        if (HoldsMine(v) && (state == csClosed || state == csSecondMark)) {
            DrawAt(q, scRevealedMine);
        } else if (!HoldsMine(v) && state == csFlag) {
            DrawAt(q, scWrongFlag);
        }
    }
}

void MineField::HideBoard()
{
    for (int q = 0; q < m_geo.m_nBoardSize; ++q) {
        if (IsPlayCell(At(q))) {
            DrawAt(q, scCovered);
        }
    }
}

void MineField::RestoreBoard()
{
    // The in-play look: the opened mine and revealed mines go back under
    // cover, wrong flags are flags again.
    for (int q = 0; q < m_geo.m_nBoardSize; ++q) {
        const int v = At(q);
        if (!IsPlayCell(v)) {
            continue;
        }
        const CellState state = StateOf(v);
        if (state == csOpened && !HoldsMine(v)) {
            DrawAt(q, ContentOf(v));
        } else {
            DrawAt(q, state == csOpened ? scCovered : MarkColumn(state));
        }
    }
}

void MineField::DrawAt(int nIndex, int nColumn)
{
    m_painter.DrawCell(m_geo.ColumnOf(nIndex), m_geo.RowOf(nIndex), nColumn);
}

} // namespace kov
