#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "game/level_table.h"
#include "render/colours.h"
#include "screen_rig.h"

namespace kov {
namespace {

struct PlacedText {
    const char* pszText;
    int x;
    int y;
    bool bProportional;
    // Where its pixels may go: the area a repaint fills, or the room up to
    // the next thing drawn below or beside it.
    QRect rectRoom;
};

const QRect kClockArea = RectLTRB(484, 124, 626, 154);
const QRect kRestArea = RectLTRB(484, 192, 626, 222);
const QRect kStartInside = RectLTRB(456, 329, 619, 358);
const QRect kExitInside = RectLTRB(456, 371, 619, 400);
// Inside the level button's sides; a descender may reach the row under its
// bottom edge, where nothing else is drawn.
const QRect kLevelRoom = RectLTRB(472, 277, 619, 308);

// The longest and widest texts each place can show: the clock at its limit,
// the rest counter with more marks than cells allow mines.
const PlacedText kPlacedTexts[] = {
    {"Time:", 454, 96, false, RectLTRB(446, 96, 627, 124)},
    {"00:00.00", 484, 124, false, kClockArea},
    {"99:59.99", 484, 124, false, kClockArea},
    {"**:**.**", 484, 124, false, kClockArea},
    {"Rest:", 454, 164, false, RectLTRB(446, 164, 627, 192)},
    {" 191/191", 484, 192, false, kRestArea},
    {"-728/191", 484, 192, false, kRestArea},
    {"Level:", 454, 248, false, RectLTRB(446, 248, 627, 276)},
    {"Very Easy", 474, 276, true, kLevelRoom},
    {"E a s y", 474, 276, true, kLevelRoom},
    {"Normal", 474, 276, true, kLevelRoom},
    {"H a r d", 474, 276, true, kLevelRoom},
    {"Very Hard", 474, 276, true, kLevelRoom},
    {"Final Hard", 474, 276, true, kLevelRoom},
    {"S T A R T !!", 455, 328, true, kStartInside},
    {"GIVE UP !!", 464, 328, true, kStartInside},
    {" E  X  I  T", 462, 370, true, kExitInside},
};

class TextFit : public testing::TestWithParam<PlacedText> {};

TEST_P(TextFit, AdvanceEndsInsideItsRoom)
{
    const PlacedText& placed = GetParam();
    const QFontMetrics metrics(ScreenFont(placed.bProportional));
    EXPECT_LE(placed.x + metrics.horizontalAdvance(QString::fromUtf8(placed.pszText)), placed.rectRoom.right() + 1);
}

TEST_P(TextFit, EveryDrawnPixelLiesInItsRoom)
{
    const PlacedText& placed = GetParam();
    ScreenCanvas canvas;
    canvas.FillRect(canvas.MainScreen().rect(), clPanel);
    canvas.DrawShadowText(placed.x, placed.y, QString::fromUtf8(placed.pszText), placed.bProportional);

    const QRect rectInk = test::InkBox(canvas.MainScreen(), canvas.MainScreen().rect(), clPanel);
    ASSERT_FALSE(rectInk.isEmpty()) << "nothing was drawn";
    EXPECT_TRUE(placed.rectRoom.contains(rectInk))
        << "ink " << rectInk.left() << "," << rectInk.top() << " .. " << rectInk.right() << "," << rectInk.bottom();
}

INSTANTIATE_TEST_SUITE_P(PanelTexts, TextFit, testing::ValuesIn(kPlacedTexts));

// At 2x and 3x the glyphs are rendered at the larger size, whose hinting
// and widths are their own: they must still keep to the rooms, scaled.
class ScaledTextFit : public testing::TestWithParam<std::tuple<PlacedText, int>> {};

TEST_P(ScaledTextFit, EveryDrawnPixelLiesInItsScaledRoom)
{
    const auto& [placed, nScale] = GetParam();
    ScreenCanvas canvas(nScale);
    canvas.FillRect(QRect(0, 0, kClientWidth, kClientHeight), clPanel);
    canvas.DrawShadowText(placed.x, placed.y, QString::fromUtf8(placed.pszText), placed.bProportional);

    const QRect rectInk = test::InkBox(canvas.MainScreen(), canvas.MainScreen().rect(), clPanel);
    ASSERT_FALSE(rectInk.isEmpty()) << "nothing was drawn";
    const QRect rectRoom(placed.rectRoom.topLeft() * nScale, placed.rectRoom.size() * nScale);
    EXPECT_TRUE(rectRoom.contains(rectInk))
        << "ink " << rectInk.left() << "," << rectInk.top() << " .. " << rectInk.right() << "," << rectInk.bottom();
}

INSTANTIATE_TEST_SUITE_P(PanelTexts, ScaledTextFit, testing::Combine(testing::ValuesIn(kPlacedTexts), testing::Values(2, 3)));

TEST(ScreenFonts, AreTheJapaneseGothicFacesInBoldItalic)
{
    struct Expected {
        bool bProportional;
        const char* pszFamily;
        bool bFixedPitch;
    };
    for (const Expected& expected : {Expected{false, "IPAGothic", true}, Expected{true, "IPAPGothic", false}}) {
        const QFontInfo info(ScreenFont(expected.bProportional));
        EXPECT_EQ(info.family(), QString::fromLatin1(expected.pszFamily));
        EXPECT_EQ(info.pixelSize(), 29);
        EXPECT_TRUE(info.bold());
        EXPECT_TRUE(info.italic());
        const QFontMetrics metrics(ScreenFont(expected.bProportional));
        EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")) ==
                      metrics.horizontalAdvance(QStringLiteral("WWWW")),
                  expected.bFixedPitch);
    }
}

} // namespace
} // namespace kov
