#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "app/settings_text.h"

namespace kov {

enum class PlayOption { Chording, PauseWhenInactive, NoGuess, Zoom };
inline constexpr std::size_t kPlayOptionCount = 4;

inline constexpr int kMaxZoom = 3;

enum class OptionType { Bool, Int };

// Where an option lives in kovarine.conf and what it may hold. The groups
// and keys are the ones QSettings has always written, so existing files
// keep their choices.
struct OptionDecl {
    const char* pszGroup;
    const char* pszKey;
    OptionType type;
    int nDefault;
    int nMin;
    int nMax;
};

inline constexpr std::array<OptionDecl, kPlayOptionCount> kOptionDecls = {{
    {"Game", "Chording", OptionType::Bool, 1, 0, 1},
    {"Game", "PauseWhenInactive", OptionType::Bool, 1, 0, 1},
    {"Game", "NoGuess", OptionType::Bool, 0, 0, 1},
    {"View", "Zoom", OptionType::Int, 1, 1, kMaxZoom},
}};

inline const OptionDecl& DeclOf(PlayOption option) { return kOptionDecls[static_cast<std::size_t>(option)]; }

// The stored value when it is of the option's type and in its range, else
// the default: a hand-edited "maybe" or 99 must not choose for the player.
int ReadOption(const SettingsText& text, PlayOption option);
// The value as QSettings writes it ("true", "false", "2").
std::string OptionValueText(PlayOption option, int nValue);

} // namespace kov
