/*
 * Checks Random15 against its recurrence, worked separately in 64 bits, and against fixed values
 * for one seed.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "game/random15.h"

namespace kov {
namespace {

TEST(Random15, MatchesTheRecurrenceAfterDiscardingOneDraw)
{
    for (const std::uint32_t dwSeed : {0u, 1u, 12345u, 0xFFFFFFFFu, 1734000000u}) {
        Random15 rng;
        rng.Seed(dwSeed);
        std::uint64_t state = dwSeed;
        state = (state * 22695477u + 1u) % (std::uint64_t{1} << 32); // the discarded draw
        for (int i = 0; i < 1000; ++i) {
            // The product stays below 2^57, so it cannot overflow and the modulus alone does the
            // 32-bit wrap.
            state = (state * 22695477u + 1u) % (std::uint64_t{1} << 32);
            ASSERT_EQ(rng.Next(), static_cast<int>((state >> 16) & 0x7FFF)) << dwSeed << " #" << i;
        }
        EXPECT_EQ(rng.State(), state);
    }
}

TEST(Random15, KnownOpeningValues)
{
    Random15 rng;
    rng.Seed(1);
    // Seed 1 first steps to 22695478, whose output would be 346; that draw is discarded, so 130
    // leads.
    for (const int nExpected : {130, 10982, 1090, 11656, 7117}) {
        EXPECT_EQ(rng.Next(), nExpected);
    }
}

} // namespace
} // namespace kov
