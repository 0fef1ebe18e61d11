#pragma once

#include <array>

#include "game/player_texts.h"

namespace kov {

inline constexpr int kLevelCount = 6;
inline constexpr int kClientWidth = 632;
inline constexpr int kClientHeight = 434;

// Until a stored level says otherwise the game opens on "Normal".
inline constexpr int kDefaultLevel = 2;

// Everything that sets one level apart. The texts that name a level differ
// on purpose: the button spaces levels 1 and 3, and the menu keeps its own
// spelling of level 4.
struct LevelFacts {
    // Only the radius is stored; every other geometry number follows from it.
    int nRadius;
    // The records window's title, the statistics and the replay file.
    const char* pszName;
    // Drawn on the level button.
    const char* pszButtonText;
    // The Level menu's item, and that item's object name.
    const char* pszMenuCaption;
    const char* pszMenuItemName;
};

inline constexpr std::array<LevelFacts, kLevelCount> kLevels{{
    {5, "Very Easy", "Very Easy", kTextVeryEasyItem, "mnuLevelVeryEasy"},
    {6, "Easy", "E a s y", kTextEasyItem, "mnuLevelEasy"},
    {7, "Normal", "Normal", kTextNormalItem, "mnuLevelNormal"},
    {9, "Hard", "H a r d", kTextHardItem, "mnuLevelHard"},
    {12, "Very Hard", "Very Hard", kTextVeryHardItem, "mnuLevelVeryHard"},
    {18, "Final Hard", "Final Hard", kTextFinalHardItem, "mnuLevelFinalHard"},
}};

constexpr const LevelFacts& LevelOf(int nLevel) { return kLevels[static_cast<std::size_t>(nLevel)]; }

} // namespace kov
