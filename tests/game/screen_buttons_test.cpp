/*
 * Checks which button HitButton reports for a point, table-driven: each row gives a point, whether
 * the game is idle, and the expected button. The rows sit on the corners of the rectangles and
 * just outside them, where an off-by-one would show.
 */
#include <gtest/gtest.h>

#include "game/screen_buttons.h"

namespace kov {
namespace {

struct HitCase {
    int X;
    int Y;
    bool bGameIdle;
    // The level button counts only while the game is idle: (619, 306) gives sbLevel then and
    // sbNone during a game, whereas start and exit are expected in both states.
    int nExpected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HitCase.
void PrintTo(const HitCase& c, std::ostream* os)
{
    *os << "(" << c.X << ", " << c.Y << ")" << (c.bGameIdle ? " idle" : " in game");
}

class HitButtonTest : public testing::TestWithParam<HitCase> {};

TEST_P(HitButtonTest, FindsTheButtonUnderThePoint)
{
    const HitCase& c = GetParam();
    EXPECT_EQ(HitButton(c.X, c.Y, c.bGameIdle), c.nExpected);
}

// Rectangles: level (471, 276)-(620, 307), start (455, 328)-(620, 359),
// exit (455, 370)-(620, 401); right and bottom exclusive.
INSTANTIATE_TEST_SUITE_P(Corners, HitButtonTest,
                         testing::Values(HitCase{471, 276, true, sbLevel}, HitCase{619, 306, true, sbLevel},
                                         HitCase{470, 276, true, sbNone}, HitCase{620, 290, true, sbNone},
                                         HitCase{500, 275, true, sbNone}, HitCase{500, 307, true, sbNone},
                                         HitCase{471, 276, false, sbNone}, HitCase{619, 306, false, sbNone},
                                         HitCase{455, 328, false, sbStart}, HitCase{619, 358, true, sbStart},
                                         HitCase{454, 340, true, sbNone}, HitCase{500, 359, false, sbNone},
                                         HitCase{455, 370, false, sbExit}, HitCase{619, 400, true, sbExit},
                                         HitCase{620, 400, true, sbNone}, HitCase{455, 401, true, sbNone},
                                         HitCase{220, 217, true, sbNone}, HitCase{-1, -1, true, sbNone}));

} // namespace
} // namespace kov
