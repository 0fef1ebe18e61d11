#pragma once

#include <optional>
#include <string>
#include <variant>

#include "records/replay_file.h"

namespace kov {

// A replay file read whole: the replay, or in the player's language why it
// cannot be watched, the file's path included.
std::variant<Replay, std::string> ReadReplayFile(const std::string& strPath);

// Writes the replay as a new file, whole or not at all. The failure, in the
// player's language and with the reason the system gave, when it could not.
std::optional<std::string> WriteReplayFile(const std::string& strPath, const Replay& replay);

// A name to offer for the replay of this game, unique enough to keep many
// side by side: "kovarine-<level>-<date>-<time>.kovr", local time.
std::string SuggestedReplayFileName(const FinishedGame& game);

} // namespace kov
