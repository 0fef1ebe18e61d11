/*
 * Returns at once when the condition holds; otherwise prints the expression and unit to stderr and
 * aborts.
 */
#include "game/always_assert.h"

#include <cstdio>
#include <cstdlib>

namespace kov {

void AssertAlways(bool bHolds, const char* szExpression, const char* szUnit)
{
    if (bHolds) {
        return;
    }
    std::fprintf(stderr, "Assertion failed: %s, file %s\n", szExpression, szUnit);
    std::abort();
}

} // namespace kov
