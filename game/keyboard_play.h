#pragma once

#include "game/game_flow.h"
#include "game/mine_field.h"

namespace kov {

enum class PlayKey { Up, Down, Left, Right, Open, Mark };

// Play from the keyboard: a cursor on the board that the arrows move, and
// the two presses on its cell. The presses go the mouse's way through the
// game flow, so a key does exactly what a click on that cell does.
class KeyboardPlay {
public:
    KeyboardPlay(GameFlow& flow, const MineField& field) : m_flow(flow), m_field(field) {}

    // Ignored while the game flow takes no presses. The first arrow only
    // shows the cursor; later ones move it to the neighbour in that
    // direction unless it is the wall. Open and Mark act on the cursor's
    // cell as a left and a right press, and only while it shows.
    void KeyDown(PlayKey key);

    bool CursorShown() const { return m_bShown; }
    int CursorColumn() const { return m_j; }
    int CursorRow() const { return m_k; }

    // The mouse took over: the cursor goes, but keeps its place.
    void HideCursor() { m_bShown = false; }
    // A new level: the old place may not exist on it.
    void ResetCursor();

private:
    void Move(int dj, int dk);

    GameFlow& m_flow;
    const MineField& m_field;
    bool m_bShown = false;
    int m_j = 0;
    int m_k = 0;
};

} // namespace kov
