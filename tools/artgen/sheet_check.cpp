/*
 * Tests a sheet against the cell shape and the game's point arithmetic and returns the faults as
 * text, an empty list meaning none was found. The size comes first, because the later steps read
 * pixels at positions derived from the shape. Then the mask is compared with the shape, the
 * pictures with the mask, and a whole board laid out from the mask with PointToCell, in both
 * directions. These three steps run even if an earlier one of them found faults, and they share
 * one capped list.
 */
#include "sheet_check.h"

#include "game/level_table.h"

#include "cell_sheet.h"

namespace artgen {

namespace {

class SheetChecker {
public:
    SheetChecker(const QImage& sheet, const kov::BoardGeometry& geometry, const HexShape& shape)
        : m_sheet(sheet.convertToFormat(QImage::Format_RGB32)), m_geometry(geometry), m_shape(shape),
          m_nScale(shape.Scale())
    {
    }

    std::vector<std::string> Run()
    {
        // A wrong size ends the run, as the column offsets would be meaningless: a shape 50 x 38
        // needs a sheet of 750 x 38.
        if (m_sheet.width() != kColumnCount * m_shape.Width() || m_sheet.height() != m_shape.Height()) {
            Fail("sheet is " + std::to_string(m_sheet.width()) + " x " + std::to_string(m_sheet.height()));
            return m_errors;
        }
        CheckMask();
        CheckOutsideWhite();
        CheckBoard();
        return m_errors;
    }

private:
    QRgb SpritePixel(int nColumn, int x, int y) const
    {
        // Dropping the alpha byte lets white compare equal to 0xFFFFFF, where the RGB32 pixel
        // itself reads 0xFFFFFFFF.
        return m_sheet.pixel(nColumn * m_shape.Width() + x, y) & 0xFFFFFF;
    }

    bool MaskAt(int x, int y) const
    {
        // CheckBoard passes offsets that can lie outside the sprite; without this test they would
        // read a neighbouring column or leave the sheet.
        if (x < 0 || y < 0 || x >= m_shape.Width() || y >= m_shape.Height())
            return false;
        return SpritePixel(kColumnMask, x, y) == 0xFFFFFF;
    }

    // The sprite of cell (j, k) in device pixels, placed where the game
    // draws it.
    QPoint SpriteCorner(int j, int k) const
    {
        const kov::CellRect sprite = m_geometry.SpriteRect(j, k);
        return {sprite.nLeft * m_nScale, sprite.nTop * m_nScale};
    }

    // The game's own point arithmetic for a device pixel.
    bool PointToCell(int X, int Y, int& j, int& k) const
    {
        // Division truncates toward zero, so at scale 3 device pixel -1 would count as pixel 0.
        // Callers therefore rule out negative X and Y first.
        return m_geometry.PointToCell(X / m_nScale, Y / m_nScale, j, k);
    }

    void Fail(const std::string& strWhat)
    {
        // One misplaced row can fault thousands of pixels, so the list stops at 20 entries; it
        // still stays non-empty, which is what marks the failure.
        if (m_errors.size() < 20)
            m_errors.push_back("level " + std::to_string(m_geometry.m_nLevel) + " at " + std::to_string(m_nScale) +
                               "x: " + strWhat);
    }

    static std::string At(int x, int y) { return " at (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

    void CheckMask()
    {
        for (int y = 0; y < m_shape.Height(); ++y) {
            for (int x = 0; x < m_shape.Width(); ++x) {
                const QRgb pixel = SpritePixel(kColumnMask, x, y);
                if (pixel != 0xFFFFFF && pixel != 0)
                    Fail("mask pixel neither black nor white" + At(x, y));
                else if ((pixel == 0xFFFFFF) != m_shape.Contains(x, y))
                    Fail("mask differs from the cell shape" + At(x, y));
            }
        }
    }

    void CheckOutsideWhite()
    {
        // The game ANDs the picture onto the target, so a pixel outside the mask that isn't white
        // would darken whatever is already drawn there.
        for (int nColumn = 0; nColumn < kColumnMask; ++nColumn)
            for (int y = 0; y < m_shape.Height(); ++y)
                for (int x = 0; x < m_shape.Width(); ++x)
                    if (!MaskAt(x, y) && SpritePixel(nColumn, x, y) != 0xFFFFFF)
                        Fail("column " + std::to_string(nColumn) + " not white outside the shape" + At(x, y));
    }

    // Whole board at the real placement: interior and wall cells, both
    // column parities, negative columns included.
    void CheckBoard()
    {
        const int N = m_geometry.m_nRadius;
        const int nWidth = kov::kClientWidth * m_nScale;
        const int nHeight = kov::kClientHeight * m_nScale;
        // How many drawn cells cover each device pixel of the client area.
        std::vector<unsigned char> covered(static_cast<std::size_t>(nWidth) * nHeight, 0);

        for (int k = -N; k <= N; ++k) {
            for (int j = -N; j <= N; ++j) {
                // The loops run over a square of indices, which also holds cells that aren't part
                // of the board.
                if (m_geometry.ClassifyCell(j, k) == kov::CellKind::Outside)
                    continue;
                const QPoint corner = SpriteCorner(j, k);
                for (int y = 0; y < m_shape.Height(); ++y) {
                    for (int x = 0; x < m_shape.Width(); ++x) {
                        if (!MaskAt(x, y))
                            continue;
                        const int X = corner.x() + x;
                        const int Y = corner.y() + y;
                        // Sprites may reach past the client area; only the part inside it has an
                        // entry in covered.
                        if (X >= 0 && Y >= 0 && X < nWidth && Y < nHeight)
                            covered[static_cast<std::size_t>(Y) * nWidth + X] = 1;
                        // A drawn cell must not cover a point that belongs
                        // to another cell.
                        int jHit = 0;
                        int kHit = 0;
                        // Outline pixels shared by neighbours pass, because PointToCell gives an
                        // edge point to no cell. Only a hit on a different cell is a fault.
                        if (X >= 0 && Y >= 0 && PointToCell(X, Y, jHit, kHit) && (jHit != j || kHit != k))
                            Fail("cell (" + std::to_string(j) + ", " + std::to_string(k) + ") covers a point of (" +
                                 std::to_string(jHit) + ", " + std::to_string(kHit) + ")" + At(X, Y));
                    }
                }
            }
        }

        // Every point of a cell is drawn by it; every edge point beside a
        // cell is drawn by someone, so the board has no holes.
        const auto hitsCell = [this](int X, int Y) {
            int j = 0;
            int k = 0;
            return X >= 0 && Y >= 0 && PointToCell(X, Y, j, k);
        };
        for (int Y = 0; Y < nHeight; ++Y) {
            for (int X = 0; X < nWidth; ++X) {
                int j = 0;
                int k = 0;
                if (PointToCell(X, Y, j, k)) {
                    const QPoint corner = SpriteCorner(j, k);
                    // The reverse direction: the client point is turned into sprite coordinates of
                    // the cell that owns it, and the mask must be white there.
                    if (!MaskAt(X - corner.x(), Y - corner.y()))
                        Fail("point of cell (" + std::to_string(j) + ", " + std::to_string(k) + ") outside its mask" +
                             At(X, Y));
                    continue;
                }
                // A miss with no cell directly beside it isn't an edge of the interior, so nothing
                // has to be drawn there.
                if (!hitsCell(X - 1, Y) && !hitsCell(X + 1, Y) && !hitsCell(X, Y - 1) && !hitsCell(X, Y + 1))
                    continue;
                if (covered[static_cast<std::size_t>(Y) * nWidth + X] == 0)
                    Fail("edge point drawn by no cell" + At(X, Y));
            }
        }
    }

    QImage m_sheet;
    kov::BoardGeometry m_geometry;
    // Held by reference, so the caller's shape must outlive the checker; CheckCellSheet keeps its
    // checker for a single expression.
    const HexShape& m_shape;
    int m_nScale;
    std::vector<std::string> m_errors;
};

} // namespace

std::vector<std::string> CheckCellSheet(const QImage& sheet, const kov::BoardGeometry& geometry, const HexShape& shape)
{
    return SheetChecker(sheet, geometry, shape).Run();
}

} // namespace artgen
