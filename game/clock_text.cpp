/*
 * Formats milliseconds as clock text, cutting off the rest below a hundredth.
 */
#include "game/clock_text.h"

#include <cstdio>

namespace kov {

std::string FormatClock(std::uint32_t dwTime)
{
    if (dwTime >= kClockLimit) {
        return "**:**.**";
    }
    // 5999999 gives "99:59.99", so minutes never need a third digit.
    char szClock[16];
    std::snprintf(szClock, sizeof szClock, "%02d:%02d.%02d", static_cast<int>(dwTime / 60000),
                  static_cast<int>(dwTime / 1000 % 60), static_cast<int>(dwTime / 10 % 100));
    return szClock;
}

} // namespace kov
