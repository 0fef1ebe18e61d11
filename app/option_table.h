#pragma once

#include <array>
#include <cstddef>

#include "app/settings_text.h"

namespace kov {

enum class PlayOption { Chording, PauseWhenInactive, NoGuess, Zoom };

inline constexpr int kMaxZoom = 3;

enum class OptionType { Bool, Int };

// Where an option lives in kovarine.conf and what it may hold. The groups
// and keys are the ones QSettings has always written, so existing files
// keep their choices.
struct OptionDecl {
    PlayOption option;
    const char* pszGroup;
    const char* pszKey;
    OptionType type;
    int nDefault;
    int nMin;
    int nMax;
};

// A new option is its name above, its line here and its case in
// GameSession::FollowOption, which the build asks for; whatever reads or
// writes the options walks this table.
inline constexpr auto kOptionDecls = std::to_array<OptionDecl>({
    // Left or middle press on a number whose flags match opens around it.
    {PlayOption::Chording, "Game", "Chording", OptionType::Bool, 1, 0, 1},
    // Losing the window's activation during play pauses as a modal window does.
    {PlayOption::PauseWhenInactive, "Game", "PauseWhenInactive", OptionType::Bool, 1, 0, 1},
    // New boards are laid so that logic alone clears them.
    {PlayOption::NoGuess, "Game", "NoGuess", OptionType::Bool, 0, 0, 1},
    // The play screen's own scale on top of the desktop's.
    {PlayOption::Zoom, "View", "Zoom", OptionType::Int, 1, 1, kMaxZoom},
});
inline constexpr std::size_t kPlayOptionCount = kOptionDecls.size();

constexpr std::size_t IndexOf(PlayOption option) { return static_cast<std::size_t>(option); }

// Each line sits at its option's number, so finding it is an index; a line
// out of place fails the build here rather than answering for another.
constexpr bool EveryDeclInPlace()
{
    for (std::size_t i = 0; i < kPlayOptionCount; ++i) {
        if (IndexOf(kOptionDecls[i].option) != i)
            return false;
    }
    return true;
}
static_assert(EveryDeclInPlace());

constexpr const OptionDecl& DeclOf(PlayOption option) { return kOptionDecls[IndexOf(option)]; }

// The stored value when it is of the option's type and in its range, else
// the default: a hand-edited "maybe" or 99 must not choose for the player.
int ReadOption(const SettingsText& text, PlayOption option);
// Puts the value on the option's line as QSettings writes it ("true",
// "false", "2").
void WriteOption(SettingsText& text, PlayOption option, int nValue);

} // namespace kov
