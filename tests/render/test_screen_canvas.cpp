#include <cstdlib>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <QFontMetrics>

#include <gtest/gtest.h>

#include "render/colours.h"
#include "render/compose_scale.h"
#include "screen_rig.h"

namespace kov {
namespace {

// A picture in which every pixel differs from its neighbours, so that a
// pixel copied from a wrong place shows.
QImage Noise(int nWidth, int nHeight, int nSalt)
{
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            image.setPixel(x, y, qRgb((x * 37 + nSalt) & 0xFF, (y * 53 + nSalt) & 0xFF, (x * y + nSalt) & 0xFF));
    return image;
}

void FillWithNoise(ScreenCanvas& canvas)
{
    const QImage noise = Noise(canvas.MainScreen().width(), canvas.MainScreen().height(), 7);
    canvas.Blit(noise, noise.rect(), QPoint(0, 0), QPainter::CompositionMode_Source);
}

struct BevelCase {
    int x;
    int y;
    int w;
    int h;
};

class Bevel : public testing::TestWithParam<BevelCase> {};

TEST_P(Bevel, LeavesOutEachLinesEndPointAndTheInside)
{
    const BevelCase bevel = GetParam();
    ScreenCanvas canvas;
    FillWithNoise(canvas);
    const QImage before = canvas.MainScreen();
    canvas.DrawBevel(bevel.x, bevel.y, bevel.w, bevel.h, clBevelDark, clBevelLight);

    const QRect rect(bevel.x, bevel.y, bevel.w, bevel.h);
    const QRect rectChecked = rect.adjusted(-3, -3, 3, 3) & before.rect();
    for (int y = rectChecked.top(); y <= rectChecked.bottom(); ++y) {
        for (int x = rectChecked.left(); x <= rectChecked.right(); ++x) {
            const QRgb expected = test::BevelPixel(x, y, rect, clBevelDark, clBevelLight).value_or(before.pixel(x, y));
            ASSERT_EQ(canvas.MainScreen().pixel(x, y), expected) << "at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rectangles, Bevel,
                         testing::Values(BevelCase{2, 2, 437, 431}, BevelCase{443, 2, 187, 431},
                                         BevelCase{455, 328, 165, 31}, BevelCase{10, 10, 2, 2}, BevelCase{20, 20, 1, 1},
                                         BevelCase{-4, -2, 9, 6}, BevelCase{628, 430, 10, 10}));

TEST(Bevel, CornersFollowTheLineRule)
{
    ScreenCanvas canvas;
    canvas.FillRect(canvas.MainScreen().rect(), clPanel);
    canvas.DrawBevel(455, 328, 165, 31, clBevelDark, clBevelLight);
    const QImage& screen = canvas.MainScreen();
    EXPECT_EQ(screen.pixel(455, 328), clBevelDark);  // top-left
    EXPECT_EQ(screen.pixel(619, 328), clBevelLight); // top-right
    EXPECT_EQ(screen.pixel(455, 358), clBevelDark);  // bottom-left
    EXPECT_EQ(screen.pixel(619, 358), clBevelLight); // bottom-right
    EXPECT_EQ(screen.pixel(618, 328), clBevelDark);
    EXPECT_EQ(screen.pixel(456, 358), clBevelLight);
    EXPECT_EQ(screen.pixel(456, 329), clPanel);
}

struct BlitCase {
    QRect rectSource;
    QPoint ptDest;
};

class Blit : public testing::TestWithParam<BlitCase> {};

TEST_P(Blit, CopiesOnlyWhatLiesInsideBothImages)
{
    const BlitCase blit = GetParam();
    const QImage source = Noise(20, 10, 99);
    ScreenCanvas canvas;
    canvas.FillRect(canvas.MainScreen().rect(), clPanel);
    canvas.Blit(source, blit.rectSource, blit.ptDest, QPainter::CompositionMode_Source);

    const QImage& screen = canvas.MainScreen();
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const QPoint ptFrom = QPoint(x, y) - blit.ptDest + blit.rectSource.topLeft();
            const bool bCopied = blit.rectSource.contains(ptFrom) && source.rect().contains(ptFrom);
            ASSERT_EQ(screen.pixel(x, y), bCopied ? source.pixel(ptFrom) : clPanel) << "at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, Blit,
                         testing::Values(BlitCase{QRect(0, 0, 20, 10), QPoint(100, 50)},   // inside
                                         BlitCase{QRect(0, 0, 20, 10), QPoint(-5, -3)},    // past the top-left
                                         BlitCase{QRect(0, 0, 20, 10), QPoint(625, 430)},  // past the bottom-right
                                         BlitCase{QRect(15, 5, 10, 10), QPoint(200, 200)}, // source past its edge
                                         BlitCase{QRect(-4, -6, 10, 10), QPoint(300, 100)},
                                         BlitCase{QRect(30, 0, 10, 10), QPoint(10, 10)}, // source wholly outside
                                         BlitCase{QRect(0, 0, 20, 10), QPoint(700, 10)}, // destination wholly outside
                                         BlitCase{QRect(-100, -100, 300, 300), QPoint(-110, -95)}));

struct MaskedCase {
    QRect rectMask;
    QRect rectPicture;
    QPoint ptDest;
};

class MaskedBlit : public testing::TestWithParam<MaskedCase> {};

// Bitwise on every channel, so any colours show whether OR and AND were
// applied, in which order, and where; rectangles past the sheet's or the
// screen's edge take part only where they lie inside.
TEST_P(MaskedBlit, OrsTheMaskThenAndsThePicture)
{
    const MaskedCase masked = GetParam();
    const QImage sheet = Noise(60, 12, 31);
    ScreenCanvas canvas;
    FillWithNoise(canvas);
    const QImage before = canvas.MainScreen();
    canvas.BlitMasked(sheet, masked.rectMask, masked.rectPicture, masked.ptDest);

    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            const QPoint ptOffset = QPoint(x, y) - masked.ptDest;
            QRgb expected = before.pixel(x, y);
            const QPoint ptMask = masked.rectMask.topLeft() + ptOffset;
            if (masked.rectMask.contains(ptMask) && sheet.rect().contains(ptMask))
                expected |= sheet.pixel(ptMask);
            const QPoint ptPicture = masked.rectPicture.topLeft() + ptOffset;
            if (masked.rectPicture.contains(ptPicture) && sheet.rect().contains(ptPicture))
                expected &= sheet.pixel(ptPicture);
            ASSERT_EQ(canvas.MainScreen().pixel(x, y), expected) << "at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, MaskedBlit,
                         testing::Values(MaskedCase{QRect(40, 0, 10, 12), QRect(10, 0, 10, 12), QPoint(200, 100)},
                                         MaskedCase{QRect(40, 0, 10, 12), QRect(10, 0, 10, 12), QPoint(-4, -5)},
                                         MaskedCase{QRect(40, 0, 10, 12), QRect(0, 0, 10, 12), QPoint(627, 428)},
                                         // A sheet narrower and lower than the cells cut from it.
                                         MaskedCase{QRect(55, 5, 10, 12), QRect(20, 0, 10, 12), QPoint(50, 50)},
                                         MaskedCase{QRect(40, 0, 10, 12), QRect(70, 0, 10, 12), QPoint(50, 50)}));

TEST(CopyToView, CopiesTheClippedRectangleAndReportsIt)
{
    ScreenCanvas canvas;
    std::vector<QRect> reported;
    canvas.SetViewChangedHandler([&](const QRect& rect, bool) { reported.push_back(rect); });
    FillWithNoise(canvas);
    const QImage viewBefore = canvas.ViewScreen();

    canvas.CopyToView(QRect(600, 400, 100, 100));

    const QRect rectCopied = RectLTRB(600, 400, 632, 434);
    ASSERT_EQ(reported, std::vector<QRect>{rectCopied});
    for (int y = 0; y < 434; ++y)
        for (int x = 0; x < 632; ++x)
            ASSERT_EQ(canvas.ViewScreen().pixel(x, y),
                      rectCopied.contains(x, y) ? canvas.MainScreen().pixel(x, y) : viewBefore.pixel(x, y))
                << "at " << x << "," << y;
}

TEST(CopyToView, PresentScreenCopiesTheWholeImage)
{
    ScreenCanvas canvas;
    std::vector<QRect> reported;
    canvas.SetViewChangedHandler([&](const QRect& rect, bool) { reported.push_back(rect); });
    FillWithNoise(canvas);
    canvas.PresentScreen();
    EXPECT_EQ(canvas.ViewScreen(), canvas.MainScreen());
    EXPECT_EQ(reported, std::vector<QRect>{QRect(0, 0, 632, 434)});
}

TEST(CopyToView, OnlyTheImmediateRepaintAsksForOneAtOnceAndItCopiesNothing)
{
    ScreenCanvas canvas;
    std::vector<std::pair<QRect, bool>> reported;
    canvas.SetViewChangedHandler([&](const QRect& rect, bool bAtOnce) { reported.emplace_back(rect, bAtOnce); });
    FillWithNoise(canvas);
    const QImage viewBefore = canvas.ViewScreen();

    canvas.RepaintViewAtOnce();
    EXPECT_EQ(canvas.ViewScreen(), viewBefore);
    canvas.CopyToView(QRect(10, 20, 30, 40));
    canvas.PresentScreen();

    const std::vector<std::pair<QRect, bool>> expected{
        {QRect(0, 0, 632, 434), true}, {QRect(10, 20, 30, 40), false}, {QRect(0, 0, 632, 434), false}};
    EXPECT_EQ(reported, expected);
}

TEST(CopyToView, APresentOfAllThatChangedSwapsTheImagesWithoutCopyingThem)
{
    ScreenCanvas canvas(kMaxArtScale);
    std::vector<QRect> reported;
    int nCatchUpsWanted = 0;
    canvas.SetViewChangedHandler([&](const QRect& rect, bool) { reported.push_back(rect); });
    canvas.SetCatchUpWantedHandler([&] { ++nCatchUpsWanted; });
    canvas.FillRect(QRect(10, 20, 30, 40), clPanel);
    canvas.FillRect(QRect(200, 5, 10, 10), clFrame);
    const uchar* const pDrawn = canvas.MainScreen().constBits();
    const uchar* const pShown = canvas.ViewScreen().constBits();

    canvas.PresentScreen();
    EXPECT_EQ(canvas.ViewScreen().constBits(), pDrawn);
    EXPECT_EQ(reported, std::vector<QRect>{RectLTRB(10, 5, 210, 60)});
    EXPECT_EQ(nCatchUpsWanted, 1);
    // The catch-up writes into the other image where it lies, unshared.
    canvas.CatchUp();
    EXPECT_EQ(canvas.MainScreen().constBits(), pShown);
    EXPECT_EQ(canvas.MainScreen(), canvas.ViewScreen());

    // A copy that leaves a change out copies, and wants no catch-up.
    canvas.FillRect(QRect(300, 300, 5, 5), clPanel);
    canvas.FillRect(QRect(400, 320, 5, 5), clPanel);
    canvas.CopyToView(QRect(300, 300, 5, 5));
    EXPECT_EQ(canvas.ViewScreen().constBits(), pDrawn);
    EXPECT_EQ(nCatchUpsWanted, 1);
    // A copy of the rest swaps again; with nothing changed, a present
    // neither swaps nor reports.
    canvas.CopyToView(QRect(400, 320, 5, 5));
    EXPECT_EQ(canvas.ViewScreen().constBits(), pShown);
    EXPECT_EQ(nCatchUpsWanted, 2);
    canvas.PresentScreen();
    EXPECT_EQ(canvas.ViewScreen().constBits(), pShown);
    EXPECT_EQ(reported, (std::vector<QRect>{RectLTRB(10, 5, 210, 60), QRect(300, 300, 5, 5), QRect(400, 320, 5, 5)}));
    EXPECT_EQ(nCatchUpsWanted, 2);
}

// A sheet of one 10 x 12 sprite, picture beside mask, as the cell sheets
// are drawn: a white diamond on a black mask, the picture white outside
// it; a grey mask pixel and a picture pixel that is not white outside the
// shape need both passes.
QImage DiamondSheet()
{
    QImage sheet = Noise(20, 12, 3);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool bInside = 2 * std::abs(2 * x - 9) + std::abs(2 * y - 11) < 16;
            sheet.setPixel(10 + x, y, bInside ? 0xFFFFFFFFu : 0xFF000000u);
            if (!bInside)
                sheet.setPixel(x, y, 0xFFFFFFFFu);
        }
    }
    sheet.setPixel(14, 0, 0xFF808080u);
    sheet.setPixel(0, 11, 0xFF123456u);
    return sheet;
}

struct CanvasStep {
    // CatchUp is what the window does when the game is idle.
    enum Kind { Sprite, Fill, Copy, CatchUp } kind;
    QRect rect; // a sprite's place is its top-left corner
};

using CanvasSteps = std::vector<CanvasStep>;

class SpritesPresented : public testing::TestWithParam<std::tuple<CanvasSteps, int>> {};

// Whatever the order of sprites, fills, copies and idle catch-ups, however
// much of the screen a copy covers (all that changed, and the images are
// swapped, or less), and at every scale the screen is composed at, both
// images come out as if each step had been done on the spot on plain
// images. The visible copy is compared after every step; the off-screen
// image only at the end, since reading it catches it up.
TEST_P(SpritesPresented, LeaveBothImagesAsIfDrawnAtOnce)
{
    const auto& [steps, nScale] = GetParam();
    const QImage sheet = DiamondSheet().scaled(DiamondSheet().size() * nScale);
    const QRect rectMask(10, 0, 10, 12);
    const QRect rectPicture(0, 0, 10, 12);
    const auto toDevice = [nScale](const QRect& rect) { return QRect(rect.topLeft() * nScale, rect.size() * nScale); };
    ScreenCanvas canvas(nScale);
    // Noise in every device pixel, so that a copy off by a device pixel shows.
    const QImage noise = Noise(canvas.MainScreen().width(), canvas.MainScreen().height(), 7);
    canvas.Blit(noise, QRect(0, 0, 632, 434), QPoint(0, 0), QPainter::CompositionMode_Source);
    canvas.PresentScreen();
    QImage main = canvas.MainScreen();
    QImage view = main;
    for (std::size_t nStep = 0; nStep < steps.size(); ++nStep) {
        const CanvasStep& step = steps[nStep];
        const QRect rectDevice = toDevice(step.rect);
        switch (step.kind) {
        case CanvasStep::Sprite:
            canvas.BlitMasked(sheet, rectMask, rectPicture, step.rect.topLeft());
            BlitMasked(main, sheet, toDevice(rectMask), toDevice(rectPicture), rectDevice.topLeft());
            break;
        case CanvasStep::Fill:
            canvas.FillRect(step.rect, clPanel);
            QPainter(&main).fillRect(rectDevice, QColor(clPanel));
            break;
        case CanvasStep::Copy:
            canvas.CopyToView(step.rect);
            QPainter(&view).drawImage(rectDevice.topLeft(), main, rectDevice);
            break;
        case CanvasStep::CatchUp:
            canvas.CatchUp();
            break;
        }
        ASSERT_EQ(canvas.ViewScreen(), view) << "after step " << nStep;
    }
    EXPECT_EQ(canvas.ViewScreen(), view);
    EXPECT_EQ(canvas.MainScreen(), main);
}

const QRect kWhole(0, 0, 632, 434);

INSTANTIATE_TEST_SUITE_P(Orders, SpritesPresented,
                         testing::Combine(testing::Values(
                                              // Overlapping, one past the screen's corner, all shown.
                                              CanvasSteps{{CanvasStep::Sprite, QRect(100, 100, 0, 0)},
                                                          {CanvasStep::Sprite, QRect(106, 104, 0, 0)},
                                                          {CanvasStep::Sprite, QRect(-4, -5, 0, 0)},
                                                          {CanvasStep::Copy, kWhole}},
                                              // Over a change not shown yet.
                                              CanvasSteps{{CanvasStep::Fill, QRect(95, 95, 12, 12)},
                                                          {CanvasStep::Sprite, QRect(100, 100, 0, 0)},
                                                          {CanvasStep::Copy, kWhole}},
                                              // Beside a change not shown yet, then a fill over a sprite.
                                              CanvasSteps{{CanvasStep::Fill, QRect(300, 300, 20, 20)},
                                                          {CanvasStep::Sprite, QRect(100, 100, 0, 0)},
                                                          {CanvasStep::Sprite, QRect(200, 100, 0, 0)},
                                                          {CanvasStep::Fill, QRect(203, 103, 4, 4)},
                                                          {CanvasStep::Copy, kWhole}},
                                              // Shown in part, and not at all.
                                              CanvasSteps{{CanvasStep::Sprite, QRect(100, 100, 0, 0)},
                                                          {CanvasStep::Sprite, QRect(200, 100, 0, 0)},
                                                          {CanvasStep::Copy, QRect(95, 95, 20, 20)}},
                                              CanvasSteps{{CanvasStep::Sprite, QRect(100, 100, 0, 0)}},
                                              // Rows changed on both sides of a copy, which then shows the
                                              // rest in two more copies, left and right, and a fill within
                                              // a copied row shown by the last.
                                              CanvasSteps{{CanvasStep::Sprite, QRect(100, 100, 0, 0)},
                                                          {CanvasStep::Sprite, QRect(300, 104, 0, 0)},
                                                          {CanvasStep::Copy, QRect(150, 0, 100, 434)},
                                                          {CanvasStep::Copy, QRect(0, 0, 150, 434)},
                                                          {CanvasStep::Fill, QRect(302, 106, 3, 3)},
                                                          {CanvasStep::Copy, QRect(250, 100, 382, 5)},
                                                          {CanvasStep::Copy, QRect(250, 105, 382, 20)}},
                                              // A copy through the middle of changed rows, then a copy of
                                              // their left part only: the right part is still not shown.
                                              CanvasSteps{{CanvasStep::Fill, QRect(20, 50, 400, 30)},
                                                          {CanvasStep::Copy, QRect(100, 40, 50, 60)},
                                                          {CanvasStep::Copy, QRect(0, 40, 200, 60)},
                                                          {CanvasStep::Sprite, QRect(410, 60, 0, 0)}},
                                              // A sprite over one just shown by a swap, before any
                                              // catch-up, shown by a copy that covers only what changed.
                                              CanvasSteps{{CanvasStep::Sprite, QRect(100, 100, 0, 0)},
                                                          {CanvasStep::Copy, kWhole},
                                                          {CanvasStep::Sprite, QRect(104, 102, 0, 0)},
                                                          {CanvasStep::Copy, QRect(95, 95, 30, 30)}},
                                              // A swap, a partial copy, a swap.
                                              CanvasSteps{{CanvasStep::Sprite, QRect(100, 100, 0, 0)},
                                                          {CanvasStep::Copy, kWhole},
                                                          {CanvasStep::Sprite, QRect(104, 102, 0, 0)},
                                                          {CanvasStep::Sprite, QRect(300, 200, 0, 0)},
                                                          {CanvasStep::Copy, QRect(95, 95, 30, 30)},
                                                          {CanvasStep::Sprite, QRect(302, 203, 0, 0)},
                                                          {CanvasStep::Copy, kWhole}},
                                              // Idle catch-ups after a swap, with nothing to catch up,
                                              // and a present with nothing changed in between.
                                              CanvasSteps{{CanvasStep::Sprite, QRect(100, 100, 0, 0)},
                                                          {CanvasStep::Fill, QRect(0, 300, 632, 10)},
                                                          {CanvasStep::Copy, kWhole},
                                                          {CanvasStep::CatchUp, QRect()},
                                                          {CanvasStep::CatchUp, QRect()},
                                                          {CanvasStep::Copy, kWhole},
                                                          {CanvasStep::Sprite, QRect(103, 97, 0, 0)},
                                                          {CanvasStep::Copy, kWhole},
                                                          {CanvasStep::Sprite, QRect(96, 106, 0, 0)},
                                                          {CanvasStep::CatchUp, QRect()},
                                                          {CanvasStep::Copy, QRect(0, 0, 100, 434)}}),
                                          testing::Range(1, kMaxArtScale + 1)));

class ShadowText : public testing::TestWithParam<bool> {};

TEST_P(ShadowText, IsTheFaceOverItsShadowMovedOneRightOneDown)
{
    const bool bProportional = GetParam();
    const QString strText = QStringLiteral("Level: 0189");
    const int x = 454;
    const int y = 248;
    ScreenCanvas canvas;
    canvas.FillRect(canvas.MainScreen().rect(), clPanel);
    canvas.DrawShadowText(x, y, strText, bProportional);

    std::set<std::pair<int, int>> face;
    std::set<std::pair<int, int>> shadow;
    const QImage& screen = canvas.MainScreen();
    for (int yy = 0; yy < screen.height(); ++yy) {
        for (int xx = 0; xx < screen.width(); ++xx) {
            const QRgb colour = screen.pixel(xx, yy);
            if (colour == clTextFace)
                face.insert({xx, yy});
            else if (colour == clTextShadow)
                shadow.insert({xx, yy});
            else
                ASSERT_EQ(colour, clPanel) << "a blended or background pixel at " << xx << "," << yy;
        }
    }
    ASSERT_FALSE(face.empty());
    // The shadow shows exactly where the face moved by (1, 1) is not covered
    // by the face itself.
    std::set<std::pair<int, int>> expectedShadow;
    for (const auto& [fx, fy] : face)
        if (!face.contains({fx + 1, fy + 1}))
            expectedShadow.insert({fx + 1, fy + 1});
    EXPECT_EQ(shadow, expectedShadow);

    // (x, y) is the top-left corner of the text, not its baseline.
    const QFontMetrics metrics(ScreenFont(bProportional));
    // Wider than the advance by the italic slant of the last glyph.
    const QRect rectCell(x, y, metrics.horizontalAdvance(strText) + 4, metrics.height() + 1);
    const QRect rectInk = test::InkBox(screen, screen.rect(), clPanel);
    EXPECT_TRUE(rectCell.contains(rectInk))
        << rectInk.left() << "," << rectInk.top() << " .. " << rectInk.right() << "," << rectInk.bottom() << " advance "
        << metrics.horizontalAdvance(strText);
}

INSTANTIATE_TEST_SUITE_P(Faces, ShadowText, testing::Values(false, true));

} // namespace
} // namespace kov
