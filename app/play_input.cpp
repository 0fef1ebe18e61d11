#include "app/play_input.h"

#include <QKeyEvent>

namespace kov {

MouseButton ToMouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return mbLeft;
    case Qt::RightButton:
        return mbRight;
    default:
        return mbMiddle;
    }
}

std::optional<PlayKey> ToPlayKey(const QKeyEvent& event)
{
    // Held arrows walk on; a held Space or F would open or mark again and
    // again, so only their first press counts. Keys with Ctrl, Alt or Meta
    // belong to the menus and the desktop.
    if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0)
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Up:
        return PlayKey::Up;
    case Qt::Key_Down:
        return PlayKey::Down;
    case Qt::Key_Left:
        return PlayKey::Left;
    case Qt::Key_Right:
        return PlayKey::Right;
    case Qt::Key_Space:
        return event.isAutoRepeat() ? std::nullopt : std::optional(PlayKey::Open);
    case Qt::Key_F:
        return event.isAutoRepeat() ? std::nullopt : std::optional(PlayKey::Mark);
    default:
        return std::nullopt;
    }
}

} // namespace kov
