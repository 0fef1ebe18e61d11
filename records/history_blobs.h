#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/game_record.h"

namespace kov {

// The presses as the history keeps them: ten bytes each, little-endian
// (time, button, effect, j, k), so that the file reads the same on any
// machine the next version replays it on.
std::vector<std::uint8_t> PackPresses(std::span<const LoggedPress> presses);
// Empty when the bytes are not whole presses or hold a value no press has.
std::optional<std::vector<LoggedPress>> UnpackPresses(std::span<const std::uint8_t> bytes);

} // namespace kov
