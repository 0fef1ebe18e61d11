#pragma once

#include <array>

namespace kov {

inline constexpr int kLevelCount = 6;
inline constexpr int kClientWidth = 632;
inline constexpr int kClientHeight = 434;

// Only the radius is stored; every other geometry number follows from it.
inline constexpr std::array<int, kLevelCount> kLevelRadius{5, 6, 7, 9, 12, 18};

// Drawn on the level button; levels 1 and 3 are spaced on purpose.
inline constexpr std::array<const char*, kLevelCount> kLevelButtonText{
    "Very Easy", "E a s y", "Normal", "H a r d", "Very Hard", "Final Hard"};

} // namespace kov
