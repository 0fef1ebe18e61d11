#include "game/keyboard_play.h"

namespace kov {

void KeyboardPlay::KeyDown(PlayKey key)
{
    if (!m_flow.TakesPresses()) {
        return;
    }
    switch (key) {
    case PlayKey::Up:
        Move(0, -1);
        break;
    case PlayKey::Down:
        Move(0, 1);
        break;
    case PlayKey::Left:
        Move(-1, 0);
        break;
    case PlayKey::Right:
        Move(1, 0);
        break;
    case PlayKey::Open:
    case PlayKey::Mark:
        if (m_bShown) {
            m_flow.PressCell(key == PlayKey::Open ? mbLeft : mbRight, m_j, m_k);
        }
        break;
    }
}

void KeyboardPlay::Move(int dj, int dk)
{
    if (!m_bShown) {
        m_bShown = true;
        return;
    }
    // With odd columns half a cell lower, (j +- 1, k) is always a
    // neighbour: a walk sideways zig-zags across the board.
    if (m_field.Geometry().ClassifyCell(m_j + dj, m_k + dk) == CellKind::Interior) {
        m_j += dj;
        m_k += dk;
    }
}

void KeyboardPlay::ResetCursor()
{
    m_bShown = false;
    m_j = 0;
    m_k = 0;
}

} // namespace kov
