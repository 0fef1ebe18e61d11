/*
 * Composes one sprite onto an image pixel by pixel, skipping whatever falls beyond the target's
 * borders.
 */
#include "masked_blit.h"

#include "cell_sheet.h"

namespace artgen {

void DrawMaskedCell(QImage& target, const QImage& sheet, int nColumn, int x, int y)
{
    const int nWidth = sheet.width() / kColumnCount;
    for (int sy = 0; sy < sheet.height(); ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= target.height())
            continue;
        for (int sx = 0; sx < nWidth; ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= target.width())
                continue;
            const QRgb mask = sheet.pixel(kColumnMask * nWidth + sx, sy);
            const QRgb picture = sheet.pixel(nColumn * nWidth + sx, sy);
            // Where the mask is white the OR gives white and the AND leaves the picture; a black
            // mask with a white picture keeps the target.
            target.setPixel(tx, ty, ((target.pixel(tx, ty) | mask) & picture) | 0xFF000000);
        }
    }
}

} // namespace artgen
