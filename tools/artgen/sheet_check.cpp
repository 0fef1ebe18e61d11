#include "sheet_check.h"

#include "game/level_table.h"

#include "cell_sheet.h"

namespace artgen {

namespace {

class SheetChecker {
public:
    SheetChecker(const QImage& sheet, const kov::BoardGeometry& geometry, const HexShape& shape)
        : m_sheet(sheet.convertToFormat(QImage::Format_RGB32)), m_geometry(geometry), m_shape(shape)
    {
    }

    std::vector<std::string> Run()
    {
        if (m_sheet.width() != kColumnCount * m_geometry.m_nCellWidth || m_sheet.height() != m_geometry.m_nCellHeight) {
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
        return m_sheet.pixel(nColumn * m_geometry.m_nCellWidth + x, y) & 0xFFFFFF;
    }

    bool MaskAt(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_geometry.m_nCellWidth || y >= m_geometry.m_nCellHeight)
            return false;
        return SpritePixel(kColumnMask, x, y) == 0xFFFFFF;
    }

    // The mask of cell (j, k) at client point (X, Y), with the cell placed
    // where the game draws it.
    bool CellMaskAt(int j, int k, int X, int Y) const
    {
        const kov::CellRect sprite = m_geometry.SpriteRect(j, k);
        return MaskAt(X - sprite.nLeft, Y - sprite.nTop);
    }

    void Fail(const std::string& strWhat)
    {
        if (m_errors.size() < 20)
            m_errors.push_back("level " + std::to_string(m_geometry.m_nLevel) + ": " + strWhat);
    }

    static std::string At(int x, int y) { return " at (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

    void CheckMask()
    {
        for (int y = 0; y < m_geometry.m_nCellHeight; ++y) {
            for (int x = 0; x < m_geometry.m_nCellWidth; ++x) {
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
        for (int nColumn = 0; nColumn < kColumnMask; ++nColumn)
            for (int y = 0; y < m_geometry.m_nCellHeight; ++y)
                for (int x = 0; x < m_geometry.m_nCellWidth; ++x)
                    if (!MaskAt(x, y) && SpritePixel(nColumn, x, y) != 0xFFFFFF)
                        Fail("column " + std::to_string(nColumn) + " not white outside the shape" + At(x, y));
    }

    // Whole board at the real placement: interior and wall cells, both
    // column parities, negative columns included.
    void CheckBoard()
    {
        const int N = m_geometry.m_nRadius;
        struct Placed {
            int j;
            int k;
        };
        std::vector<Placed> drawn;
        for (int k = -N; k <= N; ++k)
            for (int j = -N; j <= N; ++j)
                if (m_geometry.ClassifyCell(j, k) != kov::CellKind::Outside)
                    drawn.push_back({j, k});

        // A drawn cell must not cover a point that belongs to another cell.
        for (const Placed& cell : drawn) {
            const kov::CellRect sprite = m_geometry.SpriteRect(cell.j, cell.k);
            const int nLeft = sprite.nLeft;
            const int nTop = sprite.nTop;
            for (int y = 0; y < m_geometry.m_nCellHeight; ++y) {
                for (int x = 0; x < m_geometry.m_nCellWidth; ++x) {
                    int j = 0;
                    int k = 0;
                    if (MaskAt(x, y) && m_geometry.PointToCell(nLeft + x, nTop + y, j, k) &&
                        (j != cell.j || k != cell.k))
                        Fail("cell (" + std::to_string(cell.j) + ", " + std::to_string(cell.k) +
                             ") covers a point of (" + std::to_string(j) + ", " + std::to_string(k) + ")" +
                             At(nLeft + x, nTop + y));
                }
            }
        }

        // Every point of a cell is drawn by it; every edge point beside a
        // cell is drawn by someone, so the board has no holes.
        const auto hitsCell = [this](int X, int Y) {
            int j = 0;
            int k = 0;
            return m_geometry.PointToCell(X, Y, j, k);
        };
        for (int Y = 0; Y < kov::kClientHeight; ++Y) {
            for (int X = 0; X < kov::kClientWidth; ++X) {
                int j = 0;
                int k = 0;
                if (m_geometry.PointToCell(X, Y, j, k)) {
                    if (!CellMaskAt(j, k, X, Y))
                        Fail("point of cell (" + std::to_string(j) + ", " + std::to_string(k) + ") outside its mask" +
                             At(X, Y));
                    continue;
                }
                if (!hitsCell(X - 1, Y) && !hitsCell(X + 1, Y) && !hitsCell(X, Y - 1) && !hitsCell(X, Y + 1))
                    continue;
                bool bCovered = false;
                for (const Placed& cell : drawn)
                    bCovered = bCovered || CellMaskAt(cell.j, cell.k, X, Y);
                if (!bCovered)
                    Fail("edge point drawn by no cell" + At(X, Y));
            }
        }
    }

    QImage m_sheet;
    kov::BoardGeometry m_geometry;
    const HexShape& m_shape;
    std::vector<std::string> m_errors;
};

} // namespace

std::vector<std::string> CheckCellSheet(const QImage& sheet, const kov::BoardGeometry& geometry, const HexShape& shape)
{
    return SheetChecker(sheet, geometry, shape).Run();
}

} // namespace artgen
