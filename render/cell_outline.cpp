#include "render/cell_outline.h"

namespace kov {

QPolygon CellOutline(const BoardGeometry& geometry, int j, int k)
{
    const CellRect rect = geometry.SpriteRect(j, k);
    // The slanted edges take the left and right strips of the sprite.
    const int nSlant = geometry.m_nCellWidth - geometry.m_nCellHeight;
    const int nRight = rect.nLeft + rect.nWidth - 1;
    const int nBottom = rect.nTop + rect.nHeight - 1;
    const int nMiddle = rect.nTop + geometry.m_nHalfHeight;
    return QPolygon({QPoint(rect.nLeft, nMiddle), QPoint(rect.nLeft + nSlant, rect.nTop),
                     QPoint(nRight - nSlant, rect.nTop), QPoint(nRight, nMiddle), QPoint(nRight - nSlant, nBottom),
                     QPoint(rect.nLeft + nSlant, nBottom)});
}

} // namespace kov
