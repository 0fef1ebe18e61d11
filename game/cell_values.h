#pragma once

namespace kov {

// Cell values: one int per board entry. For values below cvWall,
// value % 10 is the neighbour count (7 for a mine) and value / 30 the state.
// The numbers stay as the game has always had them; the logic reads and
// changes them only through the helpers below.
inline constexpr int cvMine = 7;
inline constexpr int cvFlag = 30;       // added to a closed value
inline constexpr int cvSecondMark = 60; // added to a closed value
inline constexpr int cvOpened = 90;     // added to a closed value
inline constexpr int cvOpenedMine = 97;
inline constexpr int cvWall = 99;
inline constexpr int cvOutside = 100;

// The most mines a cell can have around it.
inline constexpr int kMostNeighbourMines = 6;

enum CellState { csClosed = 0, csFlag = 1, csSecondMark = 2, csOpened = 3 };

// Whether the value is a cell of play (not the wall ring or outside it).
constexpr bool IsPlayCell(int v) { return v < cvWall; }
// What lies under a play cell: its neighbour count, or cvMine.
constexpr int ContentOf(int v) { return v % 10; }
constexpr CellState StateOf(int v) { return static_cast<CellState>(v / 30); }
constexpr bool HoldsMine(int v) { return IsPlayCell(v) && ContentOf(v) == cvMine; }
// Closed without a mark: the cells a click may open.
constexpr bool IsOpenable(int v) { return v <= cvMine; }
// Closed, marked or not: the cells a right click may mark.
constexpr bool IsMarkable(int v) { return v < cvOpened; }
constexpr int OpenedValue(int v) { return v + cvOpened; }
// closed -> flag -> second mark -> closed, the content kept.
constexpr int NextMarkValue(int v) { return (v + cvFlag) % cvOpened; }

} // namespace kov
