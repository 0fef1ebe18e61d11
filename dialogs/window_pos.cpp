/*
 * Packs a window's left and top into four bytes of the settings block and reads them back, pulled
 * onto the screen. Storing and restoring both find their bytes through BytesOf, so the two cannot
 * disagree on the layout.
 */
#include "dialogs/window_pos.h"

#include <cstdint>

namespace kov {

namespace {

struct PosBytes {
    int nLeftHi;
    int nLeftLo;
    int nTopHi;
    int nTopLo;
};

PosBytes BytesOf(WindowId window)
{
    switch (window) {
    case WindowId::Records:
        return {settings::nRecsLeftHi, settings::nRecsLeftLo, settings::nRecsTopHi, settings::nRecsTopLo};
    case WindowId::NameEntry:
        return {settings::nNameLeftHi, settings::nNameLeftLo, settings::nNameTopHi, settings::nNameTopLo};
    case WindowId::Main:
        // Main shares the final return, which gives every path a result.
        break;
    }
    return {settings::nMainLeftHi, settings::nMainLeftLo, settings::nMainTopHi, settings::nMainTopLo};
}

void Put16(SettingsBlock& block, int nHi, int nLo, int nValue)
{
    // Wraps modulo 65536: -8 becomes 0xFFF8, stored as 0xFF and 0xF8. Beyond -32768 to 32767 the
    // value changes: 40000 reads back as -25536.
    const auto wValue = static_cast<std::uint16_t>(nValue);
    block[nHi] = static_cast<std::uint8_t>(wValue >> 8);
    block[nLo] = static_cast<std::uint8_t>(wValue & 0xFF);
}

int Get16(const SettingsBlock& block, int nHi, int nLo)
{
    // The signed 16-bit cast restores the sign: 0xFFF8 gives -8, not 65528.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(block[nHi] << 8 | block[nLo]));
}

// The far edge wins over the near one: a window larger than the screen
// ends up with its right or bottom edge on the screen's.
int KeepOnScreen(int nPos, int nSize, int nScreenSize)
{
    // At 1800, a 300-wide window on a 1920-wide screen moves to 1620; a 2000-wide one lands at
    // -80.
    if (nScreenSize < nPos + nSize) {
        return nScreenSize - nSize;
    }
    return nPos < 0 ? 0 : nPos;
}

} // namespace

void StoreWindowPos(SettingsBlock& block, WindowId window, WindowPos pos)
{
    const PosBytes bytes = BytesOf(window);
    block[settings::bPlacement] = 1;
    Put16(block, bytes.nLeftHi, bytes.nLeftLo, pos.nLeft);
    Put16(block, bytes.nTopHi, bytes.nTopLo, pos.nTop);
}

std::optional<WindowPos> RestoreWindowPos(const SettingsBlock& block, WindowId window, int nWidth, int nHeight,
                                          int nScreenWidth, int nScreenHeight)
{
    if (block[settings::bPlacement] == 0) {
        return std::nullopt;
    }
    const PosBytes bytes = BytesOf(window);
    return WindowPos{KeepOnScreen(Get16(block, bytes.nLeftHi, bytes.nLeftLo), nWidth, nScreenWidth),
                     KeepOnScreen(Get16(block, bytes.nTopHi, bytes.nTopLo), nHeight, nScreenHeight)};
}

} // namespace kov
