#include "masked_blit.h"

#include "cell_sheet.h"

namespace artgen {

void DrawMaskedCell(QImage& target, const QImage& sheet, const kov::BoardGeometry& geometry, int nColumn, int x, int y)
{
    for (int sy = 0; sy < geometry.m_nCellHeight; ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= target.height())
            continue;
        for (int sx = 0; sx < geometry.m_nCellWidth; ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= target.width())
                continue;
            const QRgb mask = sheet.pixel(kColumnMask * geometry.m_nCellWidth + sx, sy);
            const QRgb picture = sheet.pixel(nColumn * geometry.m_nCellWidth + sx, sy);
            target.setPixel(tx, ty, ((target.pixel(tx, ty) | mask) & picture) | 0xFF000000);
        }
    }
}

} // namespace artgen
