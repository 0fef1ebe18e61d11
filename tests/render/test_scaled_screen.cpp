#include <cstdlib>
#include <memory>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "game/level_table.h"
#include "game/mine_field.h"
#include "picture_fixture.h"
#include "render/colours.h"
#include "render/compose_scale.h"
#include "screen_rig.h"

namespace kov {
namespace {

TEST(ComposeScale, IsTheNextWholeScaleUpToTheLargestArt)
{
    const struct {
        qreal dRatio;
        int nScale;
    } cases[] = {{0.5, 1}, {1.0, 1}, {1.25, 2}, {1.5, 2}, {1.75, 2}, {2.0, 2},
                 {2.0000001, 2}, {2.25, 3}, {3.0, 3}, {4.0, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(ComposeScale(c.dRatio), c.nScale) << c.dRatio;
}

// The 1x picture enlarged by whole blocks, as the game makes it when the
// larger art cannot be had.
QImage Blocks(const QImage& image, int nScale)
{
    QImage big(image.size() * nScale, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, image.pixel(x / nScale, y / nScale));
    return big;
}

TEST(ScaledPictures, LargerArtIsLoadedAndMissingOrMisfitArtIsTheOneXEnlarged)
{
    QTemporaryDir dir;
    test::WritePictures(dir.path());
    // Level 2's larger sheet is there, level 3's has the 1x size.
    QImage sheet2 = Blocks(test::MakeSheet(2), 2);
    sheet2.invertPixels();
    ASSERT_TRUE(sheet2.save(dir.path() + QStringLiteral("/pics/hexas2@2x.bmp"), "BMP"));
    ASSERT_TRUE(test::MakeSheet(3).save(dir.path() + QStringLiteral("/pics/hexas3@2x.bmp"), "BMP"));

    PictureSlots pictures;
    ASSERT_EQ(pictures.LoadPictures(dir.path(), 2), PictureLoad::Loaded);
    EXPECT_EQ(pictures.Scale(), 2);
    EXPECT_EQ(pictures.ScaledSheet(2), sheet2);
    for (const int nLevel : {0, 1, 3, 4, 5})
        EXPECT_EQ(pictures.ScaledSheet(nLevel), Blocks(pictures.Sheet(nLevel), 2)) << nLevel;
    EXPECT_EQ(pictures.ScaledTitle(), Blocks(pictures.Title(), 2));
    EXPECT_EQ(pictures.ScaledLogo(), Blocks(pictures.Logo(), 2));
    // The design's slots stay the 1x pictures.
    EXPECT_EQ(pictures.Sheet(2), test::MakeSheet(2));
}

// The shipped art composed at 1x and at 2x over the same board.
class ShippedScreenAt2x : public testing::Test {
protected:
    void SetUp() override
    {
        const QString strFolder = QCoreApplication::applicationDirPath();
        if (!QFileInfo::exists(strFolder + QStringLiteral("/pics/hexas0@2x.bmp")))
            GTEST_SKIP() << "no pictures beside the binary yet";
        m_p1x = std::make_unique<test::ScreenRig>(strFolder, 1);
        m_p2x = std::make_unique<test::ScreenRig>(strFolder, 2);
        for (test::ScreenRig* pRig : {m_p1x.get(), m_p2x.get()}) {
            pRig->ShowLevel(0);
            // A number, and the clock as a game shows it.
            pRig->painter.DrawCell(0, 0, 3);
            pRig->painter.DrawClock("01:23.45");
        }
        m_doubled = Blocks(m_p1x->canvas.MainScreen(), 2);
    }

    static QRect Device(const QRect& rect) { return {rect.topLeft() * 2, rect.size() * 2}; }

    // Device pixels of rect (in layout pixels) where the 2x screen is not
    // the 1x screen enlarged.
    int OwnDetail(const QRect& rect) const
    {
        const QImage& big = m_p2x->canvas.MainScreen();
        int nDiffer = 0;
        const QRect rectDevice = Device(rect);
        for (int y = rectDevice.top(); y <= rectDevice.bottom(); ++y)
            for (int x = rectDevice.left(); x <= rectDevice.right(); ++x)
                nDiffer += big.pixel(x, y) != m_doubled.pixel(x, y);
        return nDiffer;
    }

    // Mean difference per channel between the 2x screen seen from afar (each
    // 2 x 2 block averaged) and the 1x screen: the same picture, not just
    // any picture with detail.
    double FromAfar(const QRect& rect) const
    {
        const QImage& big = m_p2x->canvas.MainScreen();
        const QImage& small = m_p1x->canvas.MainScreen();
        double dSum = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QRgb blocks[] = {big.pixel(2 * x, 2 * y), big.pixel(2 * x + 1, 2 * y), big.pixel(2 * x, 2 * y + 1),
                                       big.pixel(2 * x + 1, 2 * y + 1)};
                int r = 0, g = 0, b = 0;
                for (const QRgb p : blocks) {
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                }
                const QRgb p = small.pixel(x, y);
                dSum += std::abs(r / 4 - qRed(p)) + std::abs(g / 4 - qGreen(p)) + std::abs(b / 4 - qBlue(p));
            }
        }
        return dSum / (3.0 * rect.width() * rect.height());
    }

    QRect Sprite(int j, int k) const
    {
        const CellRect rect = m_p1x->field.Geometry().SpriteRect(j, k);
        return {rect.nLeft, rect.nTop, rect.nWidth, rect.nHeight};
    }

    std::unique_ptr<test::ScreenRig> m_p1x;
    std::unique_ptr<test::ScreenRig> m_p2x;
    QImage m_doubled;
};

TEST_F(ShippedScreenAt2x, NumbersEdgesAndTextsHaveTheirOwnDetail)
{
    const struct {
        const char* pszWhat;
        QRect rect;
    } regions[] = {
        {"the number 3", Sprite(0, 0)},
        {"a covered cell's rim", Sprite(2, 1)},
        {"the clock", RectLTRB(484, 124, 626, 154)},
        {"the Time: label", RectLTRB(454, 96, 540, 124)},
        {"the title", RectLTRB(446, 7, 624, 83)},
    };
    for (const auto& region : regions) {
        SCOPED_TRACE(region.pszWhat);
        // Far more than a stray pixel: a twentieth of the region's device
        // pixels drawn anew (an enlarged 1x screen has none).
        EXPECT_GT(OwnDetail(region.rect), region.rect.width() * region.rect.height() * 4 / 20);
        EXPECT_LT(FromAfar(region.rect), 20.0);
    }
}

TEST_F(ShippedScreenAt2x, FrameAndGroovesAreTheLayoutsExactly)
{
    const QRect rectBoard = RectLTRB(5, 5, 436, 430);
    const QRect rectPanel = RectLTRB(446, 5, 627, 430);
    for (int y = 0; y < kClientHeight; ++y) {
        for (int x = 0; x < kClientWidth; ++x) {
            if (!rectBoard.contains(x, y) && !rectPanel.contains(x, y)) {
                ASSERT_EQ(OwnDetail(QRect(x, y, 1, 1)), 0) << "at " << x << "," << y;
            }
        }
    }
}

} // namespace
} // namespace kov
