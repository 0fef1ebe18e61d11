#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/board_geometry.h"
#include "game/board_kind.h"
#include "game/cell_values.h"
#include "game/no_guess_laying.h"
#include "game/random15.h"

namespace kov {

// Sprite columns of the cell sheets; 0..6 are the opened counts.
enum SpriteColumn {
    scOpenedMine = 7,
    scRevealedMine = 8,
    scCovered = 9,
    scFlag = 10,
    scSecondMark = 11,
    scWrongFlag = 12,
    scWall = 13,
    scMask = 14,
};

// What the mine field draws through. The renderer implements it; tests
// record the calls.
class BoardPainter {
public:
    virtual ~BoardPainter() = default;
    // A new board on geo begins: the whole screen is wiped.
    virtual void BeginBoardScreen(const BoardGeometry& geo) = 0;
    virtual void DrawCell(int j, int k, int nColumn) = 0;
    // A new board's cells are down: frame, panel, texts, counters, buttons.
    virtual void FinishBoardScreen(int nRestNum, int nMineNum) = 0;
    virtual void DrawRest(int nRestNum, int nMineNum) = 0;
};

// Called when memory cannot be had; the program's handler does not return.
using FatalHandler = std::function<void(const std::string& strMessage)>;

class MineField {
public:
    MineField(Random15& rng, BoardPainter& painter, FatalHandler onFatal);

    // Sets the geometry and reallocates the board (contents undefined until
    // NewBoard). When memory cannot be had the old level stays in place.
    void SetLevel(int nLevel, int nLevelNum);
    const BoardGeometry& Geometry() const { return m_geo; }

    // Lays the next board: the shuffle, or while no-guess laying is on,
    // NewNoGuessBoard. A change of the laying shows from the next board on.
    void NewBoard();
    void SetNoGuessLaying(bool bOn) { m_bNoGuessLaying = bOn; }
    BoardKind Kind() const { return m_kind; }
    // Lays a board that the solver clears from the centre opening, drawn
    // and mended as no_guess_laying says.
    NoGuessOutcome NewNoGuessBoard();
    // Lays the board from a pool of PoolSize() entries (cvMine or 0), one per
    // interior cell outside the central seven, in walking order. NewBoard
    // passes its shuffled pool; tests and benchmarks pass boards they built.
    void LayBoard(const std::vector<int>& pool);
    int PoolSize() const { return m_geo.m_nCellNum - 7; }
    // A board played before, laid again as the kind it was first laid as.
    void LayBoardAgain(const std::vector<int>& pool, BoardKind kind)
    {
        LayBoard(pool);
        m_kind = kind;
    }
    // The pool of the board on the table, as LayBoard took it.
    const std::vector<int>& LaidPool() const { return m_laidPool; }

    // The value before the call, or -1 when the cell cannot be opened.
    int OpenCell(int nIndex);
    // The new value, or -1 when the cell cannot be marked.
    int MarkCell(int nIndex);
    // How many of the cell's six neighbours carry a flag (second marks do
    // not count).
    int FlagsAround(int nIndex) const;
    void RevealMines();
    void HideBoard();
    void RestoreBoard();

    bool IsWon() const { return m_nClosedNum == 0 && m_nUnflaggedNum == 0; }
    int ClosedNum() const { return m_nClosedNum; }
    int UnflaggedNum() const { return m_nUnflaggedNum; }
    int RestNum() const { return m_nRestNum; }
    int Cell(int nIndex) const { return m_pBoard[static_cast<std::size_t>(nIndex)]; }
    const std::vector<int>& Board() const { return m_pBoard; }

private:
    bool IsOnBoard(int nIndex) const { return nIndex >= 0 && nIndex < m_geo.m_nBoardSize; }
    int& At(int nIndex) { return m_pBoard[static_cast<std::size_t>(nIndex)]; }
    void DrawAt(int nIndex, int nColumn);

    Random15& m_rng;
    BoardPainter& m_painter;
    FatalHandler m_onFatal;
    BoardGeometry m_geo;
    std::vector<int> m_pBoard;
    // Sized with the board so that a click never allocates.
    std::vector<int> m_queue;
    std::vector<int> m_laidPool;
    int m_nClosedNum = 0;
    int m_nUnflaggedNum = 0;
    int m_nRestNum = 0;
    bool m_bNoGuessLaying = false;
    BoardKind m_kind = BoardKind::Standard;
};

} // namespace kov
