#include <gtest/gtest.h>

#include "game/board_geometry.h"
#include "game/level_table.h"
#include "render/cell_outline.h"

namespace kov {
namespace {

// A mark drawn on the outline must sit on the lines the mouse treats as
// between cells, and enclose the cell it names, at every level.
TEST(CellOutline, CornersLieOnEdgesAndTheMiddleIsTheCell)
{
    for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
        BoardGeometry geometry;
        geometry.SetLevel(nLevel, kLevelCount);
        const int N = geometry.m_nRadius;
        for (int j = -N; j <= N; ++j) {
            for (int k = -N; k <= N; ++k) {
                if (geometry.ClassifyCell(j, k) != CellKind::Interior)
                    continue;
                const QPolygon outline = CellOutline(geometry, j, k);
                ASSERT_EQ(outline.size(), 6);
                int jHit = 0;
                int kHit = 0;
                for (const QPoint& corner : outline) {
                    EXPECT_FALSE(geometry.PointToCell(corner.x(), corner.y(), jHit, kHit))
                        << "level " << nLevel << " cell " << j << "," << k << " corner " << corner.x() << ","
                        << corner.y();
                }
                const QPoint middle = outline.boundingRect().center();
                ASSERT_TRUE(geometry.PointToCell(middle.x(), middle.y(), jHit, kHit));
                EXPECT_EQ(jHit, j);
                EXPECT_EQ(kHit, k);
            }
        }
    }
}

} // namespace
} // namespace kov
