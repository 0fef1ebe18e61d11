/*
 * Checks that the screen painter's output is right to the pixel on a 632 x 434 canvas. Each test
 * has a rig show a level, sometimes draws one thing more, then reads the canvas back and compares
 * it with colours worked out apart from the painter, from the picture fixture's formulas or from a
 * second canvas with the same text drawn on it. The tests run for each level divide the screen
 * between them: frame and grooves, board area, title and logo, buttons and blank panel, texts. The
 * later ones redraw a single cell, clock, counter or button and also check that the pixels around
 * it stay as they were.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "game/level_table.h"
#include "game/screen_buttons.h"
#include "picture_fixture.h"
#include "render/colours.h"
#include "screen_rig.h"

namespace kov {
namespace {

constexpr int W = 632;
constexpr int H = 434;
const QRect kBoardArea = RectLTRB(5, 5, 436, 430);
const QRect kPanel = RectLTRB(446, 5, 627, 430);

// One folder of home-made pictures for the whole suite.
class Composition : public testing::Test {
protected:
    // Runs before the first test of a suite, and so before any rig is built. The suites derived
    // from this class inherit it and share the one static pointer, so each makes its own folder
    // and gives it up before the next begins.
    static void SetUpTestSuite()
    {
        s_pDir = std::make_unique<QTemporaryDir>();
        test::WritePictures(s_pDir->path());
    }
    // Dropping the pointer here deletes the folder when the suite ends, not at program exit.
    static void TearDownTestSuite() { s_pDir.reset(); }

    // Built anew for each test, so nothing drawn by one test reaches the next. The initialiser
    // dereferences s_pDir and therefore needs SetUpTestSuite to have run.
    test::ScreenRig m_rig{s_pDir->path()};
    static std::unique_ptr<QTemporaryDir> s_pDir;
};

std::unique_ptr<QTemporaryDir> Composition::s_pDir;

class CompositionAtLevel : public Composition, public testing::WithParamInterface<int> {};

// Margins, band and the two grooves, as the region table lays them out.
QRgb FrameColour(int x, int y)
{
    // The grooves cover columns 2 to 438 and 443 to 629, so they never overlap and their order
    // does not matter. Columns 439 to 442 are the band between them. A pixel on neither outline
    // gets no value from BevelPixel and falls through to the frame colour.
    for (const QRect& rectGroove : {QRect(2, 2, 437, 431), QRect(443, 2, 187, 431)})
        if (const auto colour = test::BevelPixel(x, y, rectGroove, clBevelDark, clBevelLight))
            return *colour;
    return clFrame;
}

TEST_P(CompositionAtLevel, FrameAndGroovesArePixelExact)
{
    m_rig.ShowLevel(GetParam());
    const QImage& screen = m_rig.canvas.MainScreen();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!kBoardArea.contains(x, y) && !kPanel.contains(x, y)) {
                // A fatal check, so that a misplaced frame stops at its first wrong pixel and does
                // not report up to 274288 of them.
                ASSERT_EQ(screen.pixel(x, y), FrameColour(x, y)) << "at " << x << "," << y;
            }
}

TEST_P(CompositionAtLevel, BoardAreaShowsTheLastCellDrawnOnEachPixel)
{
    const int nLevel = GetParam();
    m_rig.ShowLevel(nLevel);
    const BoardGeometry& geo = m_rig.field.Geometry();

    // What each pixel should show: the panel colour, or the sprite pixel of
    // the last cell whose shape covers it, walking as a new board walks.
    QImage expected(W, H, QImage::Format_RGB32);
    expected.fill(clPanel);
    const int N = geo.m_nRadius;
    // The order of the loops matters: sprite rectangles may overlap, and a later cell overwrites
    // an earlier one. With k outside and j inside, cell (1, 0) is laid over (0, 0), and the whole
    // row k = 1 over both.
    for (int k = -N; k <= N; ++k) {
        for (int j = -N; j <= N; ++j) {
            const CellKind kind = geo.ClassifyCell(j, k);
            if (kind == CellKind::Outside)
                continue;
            // On a fresh board nothing is opened or flagged, so these two columns of the sprite
            // sheet are enough.
            const int nColumn = kind == CellKind::Wall ? scWall : scCovered;
            const CellRect rect = geo.SpriteRect(j, k);
            for (int y = 0; y < rect.nHeight; ++y)
                for (int x = 0; x < rect.nWidth; ++x)
                    if (test::InCellShape(nLevel, x, y) && expected.rect().contains(rect.nLeft + x, rect.nTop + y))
                        expected.setPixel(rect.nLeft + x, rect.nTop + y, test::SpriteColour(nColumn, x, y));
        }
    }
    const QImage& screen = m_rig.canvas.MainScreen();
    // Only the board area is compared. The expected image may hold sprite pixels beyond it, which
    // the frame test covers from the other side.
    for (int y = kBoardArea.top(); y <= kBoardArea.bottom(); ++y)
        for (int x = kBoardArea.left(); x <= kBoardArea.right(); ++x)
            ASSERT_EQ(screen.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
}

TEST_P(CompositionAtLevel, TitleIsRightAlignedAndLogoSitsAtItsCorner)
{
    m_rig.ShowLevel(GetParam());
    const QImage& screen = m_rig.canvas.MainScreen();
    const QImage title = test::MakeTitle();
    const QImage logo = test::MakeLogo();
    // The title keeps 8 pixels free at its right whatever its width: one 100 pixels wide would
    // start at x = 632 - 100 - 8 = 524.
    const QPoint ptTitle(W - title.width() - 8, 7);
    const QPoint ptLogo(448, 414);
    // QImage equality also compares the pixel format, so the fixture's pictures must have the
    // format of the screen.
    EXPECT_EQ(screen.copy(QRect(ptTitle, title.size())), title);
    EXPECT_EQ(screen.copy(QRect(ptLogo, logo.size())), logo);
    // Nothing of either spills over: the ring around each is panel.
    for (const QRect& rectPicture : {QRect(ptTitle, title.size()), QRect(ptLogo, logo.size())}) {
        // One pixel wider on each side, then cut to the panel, because a ring reaching over the
        // panel's edge would meet frame colours and fail wrongly.
        const QRect rectRing = rectPicture.adjusted(-1, -1, 1, 1) & kPanel;
        for (int y = rectRing.top(); y <= rectRing.bottom(); ++y)
            for (int x = rectRing.left(); x <= rectRing.right(); ++x)
                if (!rectPicture.contains(x, y)) {
                    ASSERT_EQ(screen.pixel(x, y), clPanel) << "at " << x << "," << y;
                }
    }
}

TEST_P(CompositionAtLevel, ButtonsRestAndTheRestOfThePanelIsBlank)
{
    m_rig.ShowLevel(GetParam());
    const QImage& screen = m_rig.canvas.MainScreen();
    const QImage title = test::MakeTitle();
    // Collects the places where something other than panel colour is allowed. What they hold is
    // checked by the title and text tests; here they are only left out of the blank check.
    std::vector<QRect> rectsDrawn = test::PanelTextRooms();
    rectsDrawn.emplace_back(QPoint(W - title.width() - 8, 7), title.size());
    rectsDrawn.emplace_back(QPoint(448, 414), test::MakeLogo().size());
    for (int y = kPanel.top(); y <= kPanel.bottom(); ++y) {
        for (int x = kPanel.left(); x <= kPanel.right(); ++x) {
            bool bOnButton = false;
            for (int nButton = 0; nButton < kButtonCount; ++nButton) {
                if (const auto colour =
                        test::BevelPixel(x, y, ToQRect(ButtonRect(nButton)), clBevelDark, clBevelLight)) {
                    // Set even where the descender exception below applies, so that such a pixel
                    // is not then required to be blank panel.
                    bOnButton = true;
                    // A descender of the level text may cross the level
                    // button's bottom edge.
                    if (!(nButton == sbLevel && y == 306 && screen.pixel(x, y) != *colour)) {
                        ASSERT_EQ(screen.pixel(x, y), *colour) << "button " << nButton << " at " << x << "," << y;
                    }
                }
            }
            const bool bInDrawnRect = std::any_of(rectsDrawn.begin(), rectsDrawn.end(),
                                                  [&](const QRect& rect) { return rect.contains(x, y); });
            // Pixels inside a button but off its outline come here too, so a button's face must be
            // panel colour wherever no text room covers it.
            if (!bOnButton && !bInDrawnRect) {
                ASSERT_EQ(screen.pixel(x, y), clPanel) << "at " << x << "," << y;
            }
        }
    }
}

// The texts of a fresh board, drawn alone on a blank panel.
QImage ExpectedTexts(int nLevel, const char* pszRest)
{
    // Draws straight on a canvas of its own, without the painter, so the positions and strings
    // here are a second statement of the layout. A label moved in the painter must be moved here
    // as well.
    ScreenCanvas canvas;
    canvas.FillRect(canvas.MainScreen().rect(), clPanel);
    canvas.DrawShadowText(454, 96, QStringLiteral("Time:"), false);
    canvas.DrawShadowText(454, 164, QStringLiteral("Rest:"), false);
    canvas.DrawShadowText(454, 248, QStringLiteral("Level:"), false);
    canvas.DrawShadowText(484, 124, QStringLiteral("00:00.00"), false);
    canvas.DrawShadowText(484, 192, QString::fromLatin1(pszRest), false);
    canvas.DrawShadowText(474, 276, QString::fromLatin1(LevelOf(nLevel).pszButtonText), true);
    canvas.DrawShadowText(455, 328, QStringLiteral("S T A R T !!"), true);
    canvas.DrawShadowText(462, 370, QStringLiteral(" E  X  I  T"), true);
    return canvas.MainScreen();
}

TEST_P(CompositionAtLevel, TextsStandInTheirPlaces)
{
    const int nLevel = GetParam();
    // Indexed by level, so a new level needs an entry here. The rest count is padded to four
    // characters and the mine count to three: 12 of 12 gives "  12/ 12".
    static const char* const kRestTexts[] = {"  12/ 12", "  18/ 18", "  26/ 26", "  45/ 45", "  82/ 82", " 191/191"};
    m_rig.ShowLevel(nLevel);
    const QImage expected = ExpectedTexts(nLevel, kRestTexts[nLevel]);
    const QImage& screen = m_rig.canvas.MainScreen();
    for (QRect rectRoom : test::PanelTextRooms()) {
        // The level text's room reaches over its button's bottom edge, which
        // is checked on its own.
        if (rectRoom.contains(500, 306))
            rectRoom.setBottom(305);
        EXPECT_EQ(screen.copy(rectRoom), expected.copy(rectRoom))
            << "room at " << rectRoom.left() << "," << rectRoom.top();
    }
}

// The end of the range is exclusive: levels 0 to kLevelCount - 1.
INSTANTIATE_TEST_SUITE_P(Levels, CompositionAtLevel, testing::Range(0, kLevelCount));

TEST_F(Composition, CellDrawnAgainReplacesItsShapeAndNothingElse)
{
    constexpr int nLevel = 2;
    m_rig.ShowLevel(nLevel);
    const BoardGeometry& geo = m_rig.field.Geometry();
    // A background that differs from pixel to pixel, so that a stray or shifted copy shows. At
    // (100, 50) it is red 28, green 82, blue 86.
    QImage noise(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            noise.setPixel(x, y, qRgb((x * 31) & 0xFF, (y * 17) & 0xFF, (x ^ y) & 0xFF));

    struct Cell {
        int j;
        int k;
    };
    for (const Cell cell : {Cell{0, 0}, Cell{-1, 0}, Cell{-3, 2}, Cell{4, -5}}) {
        // Laid afresh for each cell but not between the columns below, so each sprite must fully
        // cover the one drawn before it.
        m_rig.canvas.Blit(noise, noise.rect(), QPoint(0, 0), QPainter::CompositionMode_Source);
        const CellRect rect = geo.SpriteRect(cell.j, cell.k);
        for (const int nColumn : {int{scFlag}, 3, int{scCovered}}) {
            m_rig.painter.DrawCell(cell.j, cell.k, nColumn);
            const QImage& screen = m_rig.canvas.MainScreen();
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    // For most of the screen these offsets are negative or past the sprite, so the
                    // test relies on InCellShape answering false there.
                    const int xIn = x - rect.nLeft;
                    const int yIn = y - rect.nTop;
                    const QRgb expected =
                        test::InCellShape(nLevel, xIn, yIn) ? test::SpriteColour(nColumn, xIn, yIn) : noise.pixel(x, y);
                    ASSERT_EQ(screen.pixel(x, y), expected)
                        << "cell " << cell.j << "," << cell.k << " column " << nColumn << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(Composition, OddColumnsSitHalfACellLower)
{
    m_rig.ShowLevel(0);
    const BoardGeometry& geo = m_rig.field.Geometry();
    // Negative odd columns matter: in C++ -3 % 2 is -1, so a parity test that compares with 1
    // would miss them.
    for (const int j : {-3, -1, 1, 3}) {
        EXPECT_EQ(geo.SpriteRect(j, 0).nTop, geo.SpriteRect(0, 0).nTop + 21) << j;
        m_rig.painter.DrawCell(j, 0, scFlag);
        // The topmost pixel of the middle of the shape lies on the cell's top row.
        const CellRect rect = geo.SpriteRect(j, 0);
        const int xMiddle = rect.nLeft + rect.nWidth / 2;
        EXPECT_EQ(m_rig.canvas.MainScreen().pixel(xMiddle, rect.nTop), test::SpriteColour(scFlag, rect.nWidth / 2, 0));
    }
}

TEST_F(Composition, CellsPastTheImageEdgeAreClipped)
{
    m_rig.ShowLevel(0);
    // A copy, not a reference: QImage detaches on writing, so later drawing leaves it as it was.
    const QImage before = m_rig.canvas.MainScreen();
    // Wholly outside, left, right, above and below.
    m_rig.painter.DrawCell(-40, 0, scCovered);
    m_rig.painter.DrawCell(40, 0, scCovered);
    m_rig.painter.DrawCell(0, -40, scCovered);
    m_rig.painter.DrawCell(0, 40, scCovered);
    EXPECT_EQ(m_rig.canvas.MainScreen(), before);
    // Partly outside: only the part on the image is drawn.
    const BoardGeometry& geo = m_rig.field.Geometry();
    m_rig.painter.DrawCell(-5, 0, scFlag);
    const CellRect rect = geo.SpriteRect(-5, 0);
    // Makes sure the cell really crosses the left edge; otherwise -rect.nLeft below would be no
    // column of the sprite.
    ASSERT_LT(rect.nLeft, 0);
    const int y = rect.nTop + rect.nHeight / 2;
    // With nLeft at -10, screen column 0 must show sprite column 10: clipping cuts the sprite and
    // does not shift it.
    EXPECT_EQ(m_rig.canvas.MainScreen().pixel(0, y), test::SpriteColour(scFlag, -rect.nLeft, rect.nHeight / 2));
}

TEST_F(Composition, ClockRepaintCopiesOnlyItsAreaAndShowsOnlyTheNewText)
{
    m_rig.ShowLevel(3);
    // Brings the view up to date before the handler is set, so this first present is not among the
    // reported rectangles.
    m_rig.canvas.PresentScreen();
    std::vector<QRect> reported;
    m_rig.canvas.SetViewChangedHandler([&](const QRect& rect, bool) { reported.push_back(rect); });
    // Leaves a change waiting outside the clock's area. If ShowClock presented more than its own
    // rectangle, the new counter would reach the view and fail the last loop.
    m_rig.painter.DrawRest(-3, 45); // drawn but not yet presented
    const QImage viewBefore = m_rig.canvas.ViewScreen();

    // Eights first, asterisks second: anything left of the eights would differ from the reference,
    // which has only the asterisks.
    m_rig.painter.ShowClock("88:88.88");
    m_rig.painter.ShowClock("**:**.**");

    const QRect rectClock = RectLTRB(484, 124, 626, 154);
    // Exactly one report for each call, each with the clock's rectangle and no more.
    EXPECT_EQ(reported, (std::vector<QRect>{rectClock, rectClock}));
    ScreenCanvas reference;
    reference.FillRect(reference.MainScreen().rect(), clPanel);
    reference.DrawShadowText(484, 124, QStringLiteral("**:**.**"), false);
    EXPECT_EQ(m_rig.canvas.ViewScreen().copy(rectClock), reference.MainScreen().copy(rectClock));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!rectClock.contains(x, y)) {
                ASSERT_EQ(m_rig.canvas.ViewScreen().pixel(x, y), viewBefore.pixel(x, y)) << "at " << x << "," << y;
            }
}

struct RestCase {
    int nRestNum;
    int nMineNum;
    const char* pszShown;
};

class RestCounter : public Composition, public testing::WithParamInterface<RestCase> {};

TEST_P(RestCounter, ShowsFourDigitsSlashThreeAndNothingOld)
{
    const RestCase rest = GetParam();
    m_rig.ShowLevel(0);
    // Fills all eight character places first, so that a shorter count such as "   0/191" fails if
    // its area is not cleared before drawing.
    m_rig.painter.DrawRest(-888, 888);
    m_rig.painter.DrawRest(rest.nRestNum, rest.nMineNum);

    ScreenCanvas reference;
    reference.FillRect(reference.MainScreen().rect(), clPanel);
    reference.DrawShadowText(484, 192, QString::fromLatin1(rest.pszShown), false);
    const QRect rectRest = RectLTRB(484, 192, 626, 222);
    EXPECT_EQ(m_rig.canvas.MainScreen().copy(rectRest), reference.MainScreen().copy(rectRest));
}

INSTANTIATE_TEST_SUITE_P(Counts, RestCounter,
                         testing::Values(RestCase{12, 12, "  12/ 12"}, RestCase{-1, 12, "  -1/ 12"},
                                         RestCase{191, 191, " 191/191"}, RestCase{0, 191, "   0/191"},
                                         RestCase{-728, 191, "-728/191"}));

TEST_F(Composition, GiveUpFaceReplacesTheStartLabelAndHidesTheLevelFrame)
{
    m_rig.ShowLevel(1);
    const QImage before = m_rig.canvas.MainScreen();
    m_rig.painter.DrawGiveUpFace();
    const QImage& screen = m_rig.canvas.MainScreen();

    // Lies inside the start button's frame. The frame itself falls to the loop below, which
    // expects it unchanged.
    const QRect rectStartInside = RectLTRB(456, 329, 619, 358);
    ScreenCanvas reference;
    reference.FillRect(reference.MainScreen().rect(), clPanel);
    reference.DrawShadowText(464, 328, QStringLiteral("GIVE UP !!"), true);
    EXPECT_EQ(screen.copy(rectStartInside), reference.MainScreen().copy(rectStartInside));

    const QRect rectLevel = ToQRect(ButtonRect(sbLevel));
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (rectStartInside.contains(x, y))
                continue;
            // Only whether a value comes back counts here. The colours of 0 are placeholders, and
            // an optional holding 0 still has a value.
            const bool bLevelFrame = test::BevelPixel(x, y, rectLevel, 0, 0).has_value();
            ASSERT_EQ(screen.pixel(x, y), bLevelFrame ? clPanel : before.pixel(x, y)) << "at " << x << "," << y;
        }
    }
}

struct LookCase {
    int nButton;
    ButtonLook look;
    // Handed to BevelPixel in this order. Hover swaps the two colours of Rest, and Hidden uses the
    // panel colour for both, which makes the frame vanish.
    QRgb c1;
    QRgb c2;
};

class ButtonLooks : public Composition, public testing::WithParamInterface<LookCase> {};

TEST_P(ButtonLooks, OnlyTheButtonsFrameIsRedrawn)
{
    const LookCase look = GetParam();
    m_rig.ShowLevel(4);
    const QImage before = m_rig.canvas.MainScreen();

    m_rig.painter.DrawButton(look.nButton, look.look);

    const QRect rectButton = ToQRect(ButtonRect(look.nButton));
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Off the outline the old pixel is expected, so the button's label must survive the
            // redraw.
            const QRgb expected = test::BevelPixel(x, y, rectButton, look.c1, look.c2).value_or(before.pixel(x, y));
            ASSERT_EQ(m_rig.canvas.MainScreen().pixel(x, y), expected) << "at " << x << "," << y;
        }
    }
}

// The exit button already rests on a freshly shown level, so its Rest case checks that drawing the
// same look again changes nothing.
INSTANTIATE_TEST_SUITE_P(Looks, ButtonLooks,
                         testing::Values(LookCase{sbLevel, ButtonLook::Hover, clBevelLight, clBevelDark},
                                         LookCase{sbStart, ButtonLook::Hover, clBevelLight, clBevelDark},
                                         LookCase{sbExit, ButtonLook::Hover, clBevelLight, clBevelDark},
                                         LookCase{sbExit, ButtonLook::Rest, clBevelDark, clBevelLight},
                                         LookCase{sbLevel, ButtonLook::Hidden, clPanel, clPanel}));

} // namespace
} // namespace kov
