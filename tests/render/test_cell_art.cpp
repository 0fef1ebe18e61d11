#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/board_geometry.h"
#include "game/level_table.h"
#include "game/mine_field.h"
#include "picture_fixture.h"
#include "render/picture_slots.h"

namespace kov {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// The sheets are checked against the geometry twice: the home-made ones
// prove the checks, the real art beside the binary is what players see. At
// 2x and 3x the shipped art is the generator's larger drawing, the home-made
// one the 1x sheet enlarged by the game itself, as when the larger art is
// missing. A device pixel (X, Y) at scale s belongs to the cell the point
// arithmetic finds at (X / s, Y / s).
enum class Art { HomeMade, Shipped };

class CellArt : public testing::TestWithParam<std::tuple<Art, int, int>> {
protected:
    void SetUp() override
    {
        const auto [art, nLevel, nScale] = GetParam();
        m_nScale = nScale;
        QString strFolder = QCoreApplication::applicationDirPath();
        if (art == Art::HomeMade) {
            strFolder = m_dir.path();
            test::WritePictures(strFolder);
        } else if (!QFileInfo::exists(strFolder + QStringLiteral("/pics/hexas0.bmp"))) {
            GTEST_SKIP() << "no pictures beside the binary yet";
        } else if (nScale > 1) {
            // Otherwise the enlarged 1x sheet would stand in for the art.
            ASSERT_TRUE(QFileInfo::exists(strFolder + QStringLiteral("/pics/hexas%1@%2x.bmp").arg(nLevel).arg(nScale)));
        }
        ASSERT_EQ(m_pictures.LoadPictures(strFolder, nScale), PictureLoad::Loaded);
        m_geo.SetLevel(nLevel, kLevelCount);
    }

    const QImage& Sheet() const { return m_pictures.ScaledSheet(m_geo.m_nLevel); }

    // The sprite of cell (j, k) in device pixels.
    QRect DeviceSprite(int j, int k) const
    {
        const CellRect rect = m_geo.SpriteRect(j, k);
        return {rect.nLeft * m_nScale, rect.nTop * m_nScale, rect.nWidth * m_nScale, rect.nHeight * m_nScale};
    }

    bool PointToCell(int X, int Y, int& j, int& k) const
    {
        return m_geo.PointToCell(X / m_nScale, Y / m_nScale, j, k);
    }

    bool InMask(int j, int k, int X, int Y) const
    {
        const QRect rect = DeviceSprite(j, k);
        const int x = X - rect.left();
        const int y = Y - rect.top();
        if (x < 0 || y < 0 || x >= rect.width() || y >= rect.height())
            return false;
        return Sheet().pixel(scMask * rect.width() + x, y) == kWhite;
    }

    bool IsSelfOrNeighbour(int j, int k, int jOther, int kOther) const
    {
        if (jOther == j && kOther == k)
            return true;
        const int nIndex = m_geo.Index(j, k);
        for (const int d : m_geo.NeighbourOffsets(j))
            if (m_geo.ColumnOf(nIndex + d) == jOther && m_geo.RowOf(nIndex + d) == kOther)
                return true;
        return false;
    }

    template <typename Visit>
    void ForEachInteriorCell(Visit visit) const
    {
        const int N = m_geo.m_nRadius;
        for (int k = -N; k <= N; ++k)
            for (int j = -N; j <= N; ++j)
                if (m_geo.ClassifyCell(j, k) == CellKind::Interior)
                    visit(j, k);
    }

    QTemporaryDir m_dir;
    PictureSlots m_pictures;
    BoardGeometry m_geo;
    int m_nScale = 1;
};

TEST_P(CellArt, SheetIsLargeEnoughAndFollowsTheMaskConvention)
{
    const QImage& sheet = Sheet();
    const int w = m_geo.m_nCellWidth * m_nScale;
    const int h = m_geo.m_nCellHeight * m_nScale;
    ASSERT_GE(sheet.width(), 15 * w);
    ASSERT_GE(sheet.height(), h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb mask = sheet.pixel(scMask * w + x, y);
            ASSERT_TRUE(mask == kWhite || mask == kBlack) << "mask pixel " << x << "," << y;
            if (mask == kWhite)
                continue;
            for (int c = 0; c < scMask; ++c)
                ASSERT_EQ(sheet.pixel(c * w + x, y), kWhite)
                    << "column " << c << " outside the shape at " << x << "," << y;
        }
    }
}

TEST_P(CellArt, CentreOfEveryDrawnCellMapsBackToIt)
{
    ForEachInteriorCell([&](int j, int k) {
        const CellRect rect = m_geo.SpriteRect(j, k);
        int jHit = 0;
        int kHit = 0;
        EXPECT_TRUE(m_geo.PointToCell(rect.nLeft + rect.nWidth / 2, rect.nTop + rect.nHeight / 2, jHit, kHit))
            << "cell " << j << "," << k;
        EXPECT_EQ(jHit, j);
        EXPECT_EQ(kHit, k);
    });
}

TEST_P(CellArt, MaskAndPointToCellAgreeOnEveryPixel)
{
    ForEachInteriorCell([&](int j, int k) {
        const QRect rect = DeviceSprite(j, k);
        for (int Y = rect.top(); Y <= rect.bottom(); ++Y) {
            for (int X = rect.left(); X <= rect.right(); ++X) {
                int jHit = 0;
                int kHit = 0;
                const bool bHit = PointToCell(X, Y, jHit, kHit);
                const bool bMine = jHit == j && kHit == k;
                if (bHit && bMine) {
                    ASSERT_TRUE(InMask(j, k, X, Y))
                        << "cell " << j << "," << k << " misses its pixel " << X << "," << Y;
                }
                if (InMask(j, k, X, Y)) {
                    ASSERT_FALSE(bHit && !bMine) << "cell " << j << "," << k << " covers " << X << "," << Y
                                                 << ", which belongs to " << jHit << "," << kHit;
                    // A pixel on an edge lies between the cell and a neighbour.
                    ASSERT_TRUE(IsSelfOrNeighbour(j, k, jHit, kHit))
                        << "cell " << j << "," << k << " reaches " << X << "," << Y;
                }
            }
        }
    });
}

TEST_P(CellArt, EdgesOfEveryCellAreCoveredByItOrANeighbour)
{
    ForEachInteriorCell([&](int j, int k) {
        const QRect rect = DeviceSprite(j, k);
        const int nIndex = m_geo.Index(j, k);
        for (int Y = rect.top(); Y <= rect.bottom(); ++Y) {
            for (int X = rect.left(); X <= rect.right(); ++X) {
                int jHit = 0;
                int kHit = 0;
                if (PointToCell(X, Y, jHit, kHit) || jHit != j || kHit != k)
                    continue;
                bool bCovered = InMask(j, k, X, Y);
                for (const int d : m_geo.NeighbourOffsets(j))
                    bCovered = bCovered || InMask(m_geo.ColumnOf(nIndex + d), m_geo.RowOf(nIndex + d), X, Y);
                ASSERT_TRUE(bCovered) << "a hole at " << X << "," << Y << " on the edge of " << j << "," << k;
            }
        }
    });
}

// After a loss the board shows standing flags, wrong flags and mines side by
// side. A wrong flag must be told from both at a glance, at every cell size:
// its whole cell must look different on average, not only in a few pixels a
// player has to search for, and it must carry a clear signal of red.
class ShippedWrongFlag : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        const QString strFolder = QCoreApplication::applicationDirPath();
        if (!QFileInfo::exists(strFolder + QStringLiteral("/pics/hexas0.bmp")))
            GTEST_SKIP() << "no pictures beside the binary yet";
        ASSERT_EQ(m_pictures.LoadPictures(strFolder), PictureLoad::Loaded);
        m_geo.SetLevel(GetParam(), kLevelCount);
    }

    template <typename Visit>
    void ForEachBodyPixel(int nColumn, Visit visit) const
    {
        const QImage& sheet = m_pictures.Sheet(m_geo.m_nLevel);
        const int w = m_geo.m_nCellWidth;
        for (int y = 0; y < m_geo.m_nCellHeight; ++y)
            for (int x = 0; x < w; ++x)
                if (sheet.pixel(scMask * w + x, y) == kWhite)
                    visit(sheet.pixel(nColumn * w + x, y));
    }

    // Mean colour over the cell's shape, as a glance takes it in.
    std::array<double, 3> MeanColour(int nColumn) const
    {
        std::array<double, 3> sum{};
        int nPixels = 0;
        ForEachBodyPixel(nColumn, [&](QRgb p) {
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
            ++nPixels;
        });
        for (double& c : sum)
            c /= nPixels;
        return sum;
    }

    double GlanceDistance(int nColumn, int nOther) const
    {
        const auto a = MeanColour(nColumn);
        const auto b = MeanColour(nOther);
        return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    }

    double ShareOfStrongRed(int nColumn) const
    {
        int nRed = 0, nPixels = 0;
        ForEachBodyPixel(nColumn, [&](QRgb p) {
            nRed += qRed(p) > 170 && qGreen(p) < 80 && qBlue(p) < 80;
            ++nPixels;
        });
        return double(nRed) / nPixels;
    }

    PictureSlots m_pictures;
    BoardGeometry m_geo;
};

TEST_P(ShippedWrongFlag, IsToldFromAFlagAndAMineAtAGlance)
{
    // A black cross over the flag on the same raised face stays within 40
    // of the flag, and within 12 at the larger cells.
    EXPECT_GT(GlanceDistance(scWrongFlag, scFlag), 45.0);
    EXPECT_GT(GlanceDistance(scWrongFlag, scRevealedMine), 30.0);
    // The flag's own cloth is about 5 % of its cell.
    EXPECT_GT(ShareOfStrongRed(scWrongFlag), 0.10);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedWrongFlag, testing::Range(0, kLevelCount));

std::string ArtName(const testing::TestParamInfo<std::tuple<Art, int, int>>& info)
{
    const int nScale = std::get<2>(info.param);
    return (std::get<0>(info.param) == Art::HomeMade ? "HomeMade" : "Shipped") + std::string("Level") +
           std::to_string(std::get<1>(info.param)) + (nScale == 1 ? "" : "At" + std::to_string(nScale) + "x");
}

INSTANTIATE_TEST_SUITE_P(Sheets, CellArt,
                         testing::Combine(testing::Values(Art::HomeMade, Art::Shipped), testing::Range(0, kLevelCount),
                                          testing::Values(1, 2, 3)),
                         ArtName);

} // namespace
} // namespace kov
