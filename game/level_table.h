#pragma once

#include <array>

#include "game/ui_text.h"

namespace kov {

inline constexpr int kLevelCount = 6;
inline constexpr int kClientWidth = 632;
inline constexpr int kClientHeight = 434;

// Only the radius is stored; every other geometry number follows from it.
inline constexpr std::array<int, kLevelCount> kLevelRadius{5, 6, 7, 9, 12, 18};

// Until a stored level says otherwise the game opens on "Normal".
inline constexpr int kDefaultLevel = 2;

// Every text that names a level. They differ on purpose: the button spaces
// levels 1 and 3, and the menu keeps its own spelling of level 4.
// The records window's title.
inline constexpr std::array<const char*, kLevelCount> kLevelName{"Very Easy", "Easy",      "Normal",
                                                                 "Hard",      "Very Hard", "Final Hard"};
// Drawn on the level button.
inline constexpr std::array<const char*, kLevelCount> kLevelButtonText{"Very Easy", "E a s y",   "Normal",
                                                                       "H a r d",   "Very Hard", "Final Hard"};
// The Level menu's items.
inline constexpr std::array<const char*, kLevelCount> kLevelMenuCaption{
    UiText("Very Easy(&0)"), UiText("Easy(&1)"),      UiText("Normal(&2)"),
    UiText("Hard(&3)"),      UiText("VeryHeard(&4)"), UiText("Final Hard(&5)")};

} // namespace kov
