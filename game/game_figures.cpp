/*
 * Derives a game's figures from its cell values and logged presses. FiguresOf first has CountBbbv
 * flood the board's openings, then count the mine-free cells that no opening reached, noting which
 * of these units are fully open. BbbvPerSecond and Ioe turn the resulting figures into ratios, or
 * give nullopt where the divisor would be zero.
 */
#include "game/game_figures.h"

#include <algorithm>
#include <cstddef>

#include "game/mine_field.h"

namespace kov {

namespace {

bool IsZero(int v) { return IsPlayCell(v) && ContentOf(v) == 0; }
// Wall and outside values (99, 100) also divide to csOpened, so callers must rule them out with
// IsPlayCell first.
bool IsOpen(int v) { return StateOf(v) == csOpened; }

struct BbbvCount {
    int nBbbv = 0;
    int nSolved = 0;

    void Add(bool bOpen)
    {
        ++nBbbv;
        nSolved += bOpen ? 1 : 0;
    }
};

BbbvCount CountBbbv(const BoardGeometry& geo, const std::vector<int>& board)
{
    const auto At = [&board](int q) { return board[static_cast<std::size_t>(q)]; };
    std::vector<bool> inOpening(board.size(), false);
    std::vector<int> pending;
    BbbvCount count;
    for (int q = 0; q < geo.m_nBoardSize; ++q) {
        if (!IsZero(At(q)) || inOpening[static_cast<std::size_t>(q)]) {
            continue;
        }
        // Walks the zeros of one opening; the numbers around them join it
        // (a number between two openings belongs to both) but lead nowhere.
        bool bCentre = false;
        // A single closed or marked cell, rim numbers included, leaves the opening unsolved.
        bool bAllOpen = true;
        pending.assign(1, q);
        inOpening[static_cast<std::size_t>(q)] = true;
        while (!pending.empty()) {
            const int c = pending.back();
            pending.pop_back();
            bCentre = bCentre || c == geo.CenterIndex();
            bAllOpen = bAllOpen && IsOpen(At(c));
            for (const int d : geo.NeighbourOffsets(geo.ColumnOf(c))) {
                const int n = c + d;
                if (!IsPlayCell(At(n))) {
                    continue;
                }
                bAllOpen = bAllOpen && IsOpen(At(n));
                // Marking a cell when it is first met queues each zero only once, so the walk
                // ends.
                const bool bNew = !inOpening[static_cast<std::size_t>(n)];
                inOpening[static_cast<std::size_t>(n)] = true;
                if (bNew && IsZero(At(n))) {
                    pending.push_back(n);
                }
            }
        }
        // The opening that holds the centre cell adds nothing to either count. Its cells stay
        // marked, so the loop below skips them too.
        if (!bCentre) {
            count.Add(bAllOpen);
        }
    }
    for (int q = 0; q < geo.m_nBoardSize; ++q) {
        const int v = At(q);
        if (IsPlayCell(v) && !HoldsMine(v) && !inOpening[static_cast<std::size_t>(q)]) {
            count.Add(IsOpen(v));
        }
    }
    return count;
}

} // namespace

GameFigures FiguresOf(const BoardGeometry& geo, const std::vector<int>& board, const std::vector<LoggedPress>& presses)
{
    const BbbvCount count = CountBbbv(geo, board);
    GameFigures figures;
    figures.nBbbv = count.nBbbv;
    figures.nBbbvSolved = count.nSolved;
    figures.nClicks = static_cast<int>(presses.size());
    figures.nEffectiveClicks = static_cast<int>(std::count_if(
        presses.begin(), presses.end(), [](const LoggedPress& press) { return press.effect != PressEffect::Nothing; }));
    return figures;
}

std::optional<double> BbbvPerSecond(GameResult result, const GameFigures& figures, std::uint32_t dwTime)
{
    if (result != GameResult::Won || dwTime == 0) {
        return std::nullopt;
    }
    // Times are in milliseconds: 30 in 20000 gives 1.5.
    return figures.nBbbv * 1000.0 / dwTime;
}

std::optional<double> Ioe(const GameFigures& figures)
{
    if (figures.nClicks == 0) {
        return std::nullopt;
    }
    // Divides by all presses, so those without effect lower the result: 30 solved in 40 clicks
    // gives 0.75.
    return static_cast<double>(figures.nBbbvSolved) / figures.nClicks;
}

} // namespace kov
