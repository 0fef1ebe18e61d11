#pragma once

#include <optional>

#include <Qt>

#include "game/game_flow.h"
#include "game/keyboard_play.h"

class QKeyEvent;

namespace kov {

// The game's own buttons for Qt's: anything but left and right presses as
// the middle button does.
MouseButton ToMouseButton(Qt::MouseButton button);

// The play key of a key press, if it is one.
std::optional<PlayKey> ToPlayKey(const QKeyEvent& event);

} // namespace kov
