#pragma once

#include <cstdint>
#include <string>

namespace kov {

// 100 minutes, at every level.
inline constexpr std::uint32_t kClockLimit = 6000000;

// "mm:ss.cc", or "**:**.**" from the limit on.
std::string FormatClock(std::uint32_t dwTime);

} // namespace kov
