/*
 * Steps a linear congruential state, returning bits 16 to 30.
 */
#include "game/random15.h"

namespace kov {

void Random15::Seed(std::uint32_t dwSeed)
{
    m_dwState = dwSeed;
    Next();
}

int Random15::Next()
{
    // Unsigned overflow wraps modulo 2^32.
    m_dwState = m_dwState * 22695477u + 1u;
    return static_cast<int>((m_dwState >> 16) & 0x7FFFu);
}

} // namespace kov
