#include "game/screen_buttons.h"

namespace kov {

int HitButton(int X, int Y, bool bGameIdle)
{
    for (int i = 0; nButtonLeft[i] != -1; ++i) {
        const ScreenRect r = ButtonRect(i);
        if (X >= r.nLeft && X < r.nRight && Y >= r.nTop && Y < r.nBottom) {
            // The level button is inert while a game runs.
            return (i == sbLevel && !bGameIdle) ? sbNone : i;
        }
    }
    return sbNone;
}

} // namespace kov
