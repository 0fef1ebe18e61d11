#pragma once

#include <array>
#include <cstdint>

namespace kov {

inline constexpr int kSettingsBytes = 50;

// The 50 bytes at the end of the save file. The game changes them in
// memory only; they reach the disk with the next save.
using SettingsBlock = std::array<std::uint8_t, kSettingsBytes>;

// Byte offsets inside the block. The window positions are scattered over
// bytes 4..16 in this odd order because that is how the file has always
// held them; 17..49 are kept and written back untouched.
namespace settings {
enum : int {
    bFinalHard = 0,
    bSoundEffect = 1,
    bMusic = 2,
    nLastLevel = 3,
    nMainTopHi = 4,
    bPlacement = 5,
    nMainLeftHi = 6,
    nMainLeftLo = 7,
    nMainTopLo = 8,
    nRecsLeftLo = 9,
    nNameLeftLo = 10,
    nRecsTopLo = 11,
    nRecsLeftHi = 12,
    nNameTopLo = 13,
    nNameLeftHi = 14,
    nNameTopHi = 15,
    nRecsTopHi = 16,
};
} // namespace settings

// What a new save file starts with: everything off but the two sound switches.
SettingsBlock NewFileSettings();

} // namespace kov
