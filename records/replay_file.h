#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "game/game_record.h"

namespace kov {

// A finished game as a file a player can keep and send: the board, who
// played it and every press, in the .kovr form docs/replay-format.md
// describes. What each press did is not stored; playing the presses on the
// board again gives it back.
struct Replay {
    FinishedGame game;
    std::string strName; // UTF-8
};

// The largest file the loader reads. A game holds at most one press for
// every millisecond of its hundred minutes, but no player comes near the
// press limit below, so a bigger file is not a replay of ours.
inline constexpr std::size_t kMaxReplayBytes = 1u << 20;
inline constexpr std::uint32_t kMaxReplayPresses = 200000;
inline constexpr std::size_t kMaxReplayNameBytes = 64;

std::vector<std::uint8_t> EncodeReplay(const Replay& replay);

// The replay, or the reason (one of the kReplay* texts above, untranslated)
// why these bytes are refused: foreign, oversized, from a newer version,
// a wrong checksum, a board that the level cannot hold, a press outside
// the board or after the end of the game.
std::variant<Replay, const char*> DecodeReplay(std::span<const std::uint8_t> bytes);

// The replay as text for tools: a header of "key: value" lines, then one
// line per press, "<ms> <button> <j> <k>", ms since the clock started.
std::string ReplayText(const Replay& replay);

} // namespace kov
