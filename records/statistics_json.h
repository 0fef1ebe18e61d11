#pragma once

#include <optional>
#include <string>

#include "records/game_statistics.h"

namespace kov {

// The statistics for other programs: every level and kind, then the last
// game or null. The keys are part of the game's interface (README, manual
// page); figures with nothing to show yet are null.
std::string StatisticsJson(const GameStatistics& statistics, const std::optional<GameSummary>& last);

} // namespace kov
