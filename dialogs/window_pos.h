#pragma once

#include <optional>

#include "records/settings_block.h"

namespace kov {

enum class WindowId { Main, Records, NameEntry };

struct WindowPos {
    int nLeft = 0;
    int nTop = 0;
};

// Keeps Left and Top of one window as 16-bit two's complement values and
// marks that a position exists (bPlacement, shared by all three windows).
void StoreWindowPos(SettingsBlock& block, WindowId window, WindowPos pos);

// Where the window goes when it is shown: nothing until some window has
// stored a position, else the stored one pulled back onto the screen.
std::optional<WindowPos> RestoreWindowPos(const SettingsBlock& block, WindowId window, int nWidth, int nHeight,
                                          int nScreenWidth, int nScreenHeight);

} // namespace kov
