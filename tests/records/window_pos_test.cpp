/*
 * Checks how window positions are packed into the settings block and brought back onto the screen.
 * StoreWindowPos writes a left and top as split high and low bytes and marks the placement byte;
 * RestoreWindowPos reads them and clamps the result to the screen size it is given. The table of
 * byte offsets lets the same checks run for each window, while the first test pins those offsets
 * to literal numbers.
 */
#include <gtest/gtest.h>

#include "dialogs/window_pos.h"

namespace {

using kov::WindowId;
namespace settings = kov::settings;

// The offsets in the settings block where one window keeps the two halves of its left and top. The
// halves are not adjacent, so each needs its own offset.
struct WindowBytes {
    WindowId window;
    int nLeftHi, nLeftLo, nTopHi, nTopLo;
};

constexpr WindowBytes kWindows[] = {
    {WindowId::Main, settings::nMainLeftHi, settings::nMainLeftLo, settings::nMainTopHi, settings::nMainTopLo},
    {WindowId::Records, settings::nRecsLeftHi, settings::nRecsLeftLo, settings::nRecsTopHi, settings::nRecsTopLo},
    {WindowId::NameEntry, settings::nNameLeftHi, settings::nNameLeftLo, settings::nNameTopHi, settings::nNameTopLo},
};

TEST(WindowPos, ScatteredBytesSitWhereTheFileHasThem)
{
    // Literal numbers on purpose: the other table-driven tests use the constants on both sides and
    // would still pass if an offset moved.
    EXPECT_EQ(settings::nMainTopHi, 4);
    EXPECT_EQ(settings::bPlacement, 5);
    EXPECT_EQ(settings::nMainLeftHi, 6);
    EXPECT_EQ(settings::nMainLeftLo, 7);
    EXPECT_EQ(settings::nMainTopLo, 8);
    EXPECT_EQ(settings::nRecsLeftLo, 9);
    EXPECT_EQ(settings::nNameLeftLo, 10);
    EXPECT_EQ(settings::nRecsTopLo, 11);
    EXPECT_EQ(settings::nRecsLeftHi, 12);
    EXPECT_EQ(settings::nNameTopLo, 13);
    EXPECT_EQ(settings::nNameLeftHi, 14);
    EXPECT_EQ(settings::nNameTopHi, 15);
    EXPECT_EQ(settings::nRecsTopHi, 16);
}

TEST(WindowPos, StoresSixteenBitTwosComplementInItsOwnBytesOnly)
{
    // 258 is 0x0102, whose halves differ, so swapped high and low bytes show up; -32768 and 32767
    // are the ends of the 16-bit range.
    const std::pair<int, int> positions[] = {{-8, -8}, {0, 0}, {300, 200}, {1900, 1100}, {-32768, 32767}, {258, -1}};
    for (const WindowBytes& w : kWindows) {
        for (const auto& [nLeft, nTop] : positions) {
            kov::SettingsBlock block{};
            // The filler makes a write outside the window's own four bytes and the placement byte
            // visible in the comparison of whole blocks.
            block.fill(0xAA);
            kov::StoreWindowPos(block, w.window, {nLeft, nTop});
            // The conversion wraps modulo 65536, so -8 becomes 0xFFF8 and splits into 0xFF and
            // 0xF8.
            const auto wLeft = static_cast<std::uint16_t>(nLeft);
            const auto wTop = static_cast<std::uint16_t>(nTop);
            kov::SettingsBlock expected{};
            expected.fill(0xAA);
            expected[settings::bPlacement] = 1;
            expected[w.nLeftHi] = wLeft >> 8;
            expected[w.nLeftLo] = wLeft & 0xFF;
            expected[w.nTopHi] = wTop >> 8;
            expected[w.nTopLo] = wTop & 0xFF;
            EXPECT_EQ(block, expected) << nLeft << "," << nTop;

            // On a screen big enough that nothing is pulled in, except
            // negative values, which come back at 0.
            const auto pos = kov::RestoreWindowPos(block, w.window, 10, 10, 40000, 40000);
            ASSERT_TRUE(pos.has_value());
            EXPECT_EQ(pos->nLeft, std::max(nLeft, 0));
            EXPECT_EQ(pos->nTop, std::max(nTop, 0));
        }
    }
}

TEST(WindowPos, LeftMinusEightIsStoredAsFFF8AndComesBackAtZero)
{
    kov::SettingsBlock block{};
    kov::StoreWindowPos(block, WindowId::Main, {-8, 30});
    EXPECT_EQ(block[6], 0xFF);
    EXPECT_EQ(block[7], 0xF8);
    const auto pos = kov::RestoreWindowPos(block, WindowId::Main, 640, 480, 1280, 1024);
    ASSERT_TRUE(pos.has_value());
    EXPECT_EQ(pos->nLeft, 0);
    EXPECT_EQ(pos->nTop, 30);
}

TEST(WindowPos, IsKeptOnTheScreen)
{
    // The same numbers serve both axes. The largest position is screen minus size: 1280 - 400 =
    // 880, so 881 comes back as 880. For a window 2000 wide it is 1280 - 2000 = -720, and that
    // limit beats the one at 0.
    const struct {
        int nStored, nSize, nScreen, nExpected;
    } cases[] = {
        {1900, 400, 1280, 880}, // flush right
        {880, 400, 1280, 880},  // exactly fits
        {881, 400, 1280, 880},  // one pixel over
        {-8, 400, 1280, 0},      {100, 400, 1280, 100},
        {-50, 2000, 1280, -720}, // wider than the screen: right edge wins
        {500, 2000, 1280, -720},
    };
    for (const WindowBytes& w : kWindows) {
        for (const auto& c : cases) {
            kov::SettingsBlock block{};
            kov::StoreWindowPos(block, w.window, {c.nStored, c.nStored});
            const auto pos = kov::RestoreWindowPos(block, w.window, c.nSize, c.nSize, c.nScreen, c.nScreen);
            ASSERT_TRUE(pos.has_value());
            EXPECT_EQ(pos->nLeft, c.nExpected) << c.nStored;
            EXPECT_EQ(pos->nTop, c.nExpected) << c.nStored;
        }
    }
}

TEST(WindowPos, NothingToRestoreUntilSomeWindowStoredItsPlace)
{
    kov::SettingsBlock block{};
    for (const WindowBytes& w : kWindows) {
        EXPECT_FALSE(kov::RestoreWindowPos(block, w.window, 100, 100, 1280, 1024).has_value());
    }
    // The placement byte is shared by the windows. Once Records has stored its place, NameEntry
    // restores too, and its own untouched zero bytes read as 0,0.
    kov::StoreWindowPos(block, WindowId::Records, {300, 200});
    const auto pos = kov::RestoreWindowPos(block, WindowId::NameEntry, 100, 100, 1280, 1024);
    ASSERT_TRUE(pos.has_value());
    EXPECT_EQ(pos->nLeft, 0);
    EXPECT_EQ(pos->nTop, 0);
}

} // namespace
