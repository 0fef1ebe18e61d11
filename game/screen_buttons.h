#pragma once

#include <array>
#include <cstddef>

namespace kov {

enum ScreenButton { sbNone = -1, sbLevel = 0, sbStart = 1, sbExit = 2 };

inline constexpr int kButtonCount = 3;
// The left table carries a -1 terminator: loops over the buttons stop there.
inline constexpr std::array<int, kButtonCount + 1> nButtonLeft{471, 455, 455, -1};
inline constexpr std::array<int, kButtonCount> nButtonTop{276, 328, 370};
inline constexpr std::array<int, kButtonCount> nButtonWidth{149, 165, 165};
inline constexpr std::array<int, kButtonCount> nButtonHeight{31, 31, 31};

// Right and bottom are exclusive.
struct ScreenRect {
    int nLeft;
    int nTop;
    int nRight;
    int nBottom;
};

constexpr ScreenRect ButtonRect(int nButton)
{
    const auto i = static_cast<std::size_t>(nButton);
    return {nButtonLeft[i], nButtonTop[i], nButtonLeft[i] + nButtonWidth[i], nButtonTop[i] + nButtonHeight[i]};
}

// Index of the screen button under (X, Y), or sbNone. The level button only
// answers while no game runs (bGameIdle).
int HitButton(int X, int Y, bool bGameIdle);

} // namespace kov
