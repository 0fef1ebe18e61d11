#include "icon_art.h"

#include "program_identity.h"

#include "palette.h"
#include "symbols.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace artgen {

namespace {

// How one size is drawn: outline and rim widths in whole pixels, and whether
// the mine is set by hand. Small sizes get a thinner rim and a mine of whole
// pixels; large ones the same vector mine as the cells.
struct IconGrid {
    int nOutline;
    int nRim;
    bool bPixelMine;
};

IconGrid GridFor(int nSize)
{
    if (nSize <= 16)
        return {1, 1, true};
    if (nSize <= 24)
        return {1, 2, true};
    if (nSize <= 32)
        return {1, 2, false};
    if (nSize <= 64)
        return {2, nSize / 16, false};
    return {nSize / 48, nSize / 16, false};
}

// A flat-topped hexagon whose top and bottom edges lie on whole pixel rows
// and whose side corners touch the image's sides.
QPolygonF Hexagon(double left, double top, double right, double bottom)
{
    const double cy = (top + bottom) / 2.0;
    const double slant = (bottom - top) / (2.0 * std::sqrt(3.0));
    return QPolygonF({{left, cy},
                      {left + slant, top},
                      {right - slant, top},
                      {right, cy},
                      {right - slant, bottom},
                      {left + slant, bottom}});
}

// The hexagon's height for the width nSize, rounded to whole rows and kept
// even so that it sits centred on the grid.
int HexHeight(int nSize)
{
    const int nHeight = static_cast<int>(std::lround(nSize * std::sqrt(3.0) / 2.0));
    return nHeight - nHeight % 2;
}

// The mine for the two smallest sizes, set pixel by pixel: '#' body, 'o'
// glint. Even widths, so it sits on the icon's centre.
const char* const kPixelMine16[] = {
    "....##....", "....##....", "..######..", ".#o######.", "##########",
    "##########", ".########.", "..######..", "....##....", "....##....",
};
const char* const kPixelMine24[] = {
    "......##......", "......##......", "..#..####..#..", "...########...", "..#oo#######..",
    "..#oo#######..", "##############", "##############", "..##########..", "..##########..",
    "...########...", "..#..####..#..", "......##......", "......##......",
};

void SetPixelMine(QImage& image, int nSize)
{
    const bool bSmallest = nSize <= 16;
    const char* const* pRows = bSmallest ? kPixelMine16 : kPixelMine24;
    const int nSide = bSmallest ? 10 : 14;
    const int nOrigin = (nSize - nSide) / 2;
    for (int y = 0; y < nSide; ++y) {
        for (int x = 0; x < nSide; ++x) {
            const char cPixel = pRows[y][x];
            if (cPixel != '.')
                image.setPixel(nOrigin + x, nOrigin + y,
                               (cPixel == 'o' ? palette::kMineGlint : palette::kMineBody).rgba());
        }
    }
}

} // namespace

QImage BuildIcon(int nSize)
{
    const IconGrid grid = GridFor(nSize);
    QImage image(nSize, nSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const int nTop = (nSize - HexHeight(nSize)) / 2;
    const int nBottom = nSize - nTop;
    const QPolygonF outer = Hexagon(0, nTop, nSize, nBottom);
    const int nIn = grid.nOutline;
    const QPolygonF body = Hexagon(nIn, nTop + nIn, nSize - nIn, nBottom - nIn);
    const int nFace = grid.nOutline + grid.nRim;
    const QPolygonF face = Hexagon(nFace, nTop + nFace, nSize - nFace, nBottom - nFace);

    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::kOutline);
    painter.drawPolygon(outer);
    // Rim facets lit from the upper left, as on the covered cells.
    const QColor facets[6] = {
        palette::kRaisedLight, palette::kRaisedLight, QColor(118, 150, 206),
        palette::kRaisedShade, palette::kRaisedShade, QColor(150, 182, 232),
    };
    for (int i = 0; i < 6; ++i) {
        painter.setBrush(facets[i]);
        painter.drawPolygon(QPolygonF({body[i], body[(i + 1) % 6], face[(i + 1) % 6], face[i]}));
    }
    QLinearGradient shading(0, nTop + nFace, 0, nBottom - nFace);
    shading.setColorAt(0, palette::kRaisedTop);
    shading.setColorAt(1, palette::kRaisedBottom);
    painter.setBrush(shading);
    painter.drawPolygon(face);

    if (!grid.bPixelMine) {
        painter.translate(nSize / 2.0, nSize / 2.0);
        const double unit = (nBottom - nTop) / 2.0 - nFace;
        painter.scale(unit, unit);
        PaintSymbol(painter, Symbol::Mine, 0);
    }
    painter.end();
    if (grid.bPixelMine)
        SetPixelMine(image, nSize);
    return image;
}

QString IconPath(int nSize) { return QString("icons/hicolor/%1x%1/apps/%2.png").arg(nSize).arg(kov::kAppId); }

QString CheckIcon(const QImage& icon, int nSize)
{
    if (icon.size() != QSize(nSize, nSize))
        return QString("icon %1: %2 x %3").arg(nSize).arg(icon.width()).arg(icon.height());
    const int nTop = (nSize - HexHeight(nSize)) / 2;
    // The middle of the top edge, clear of its slanted ends.
    for (int x = nSize / 3; x < nSize - nSize / 3; ++x) {
        if (qAlpha(icon.pixel(x, nTop)) != 255 || (nTop > 0 && qAlpha(icon.pixel(x, nTop - 1)) != 0))
            return QString("icon %1: top edge blurred at x %2").arg(nSize).arg(x);
    }
    return QString();
}

} // namespace artgen
