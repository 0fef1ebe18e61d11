/*
 * Builds the strip of cell pictures for one board geometry, one column per state, with a mask
 * column after them. PictureOf turns a column number into a face and a symbol, PaintPicture shades
 * the face and blends the symbol over it, and BuildCellSheet sets the results side by side. All
 * pictures share one HexShape, so their outlines match each other and the mask.
 */
#include "cell_sheet.h"

#include "cell_shading.h"
#include "symbols.h"

#include <QPainter>

namespace artgen {

namespace {

struct Picture {
    CellFace face;
    Symbol symbol;
    int nCount;
};

Picture PictureOf(int nColumn)
{
    if (nColumn == kColumnBlank)
        return {CellFace::Sunk, Symbol::None, 0};
    // The column number is itself the count shown, so column 3 carries a 3. This relies on the
    // count columns lying between the blank one and kColumnBlast.
    if (nColumn < kColumnBlast)
        return {CellFace::Sunk, Symbol::Count, nColumn};
    switch (nColumn) {
    case kColumnBlast:
        return {CellFace::Blast, Symbol::BlastMine, 0};
    case kColumnMine:
        return {CellFace::Sunk, Symbol::Mine, 0};
    case kColumnFlag:
        return {CellFace::Raised, Symbol::Flag, 0};
    case kColumnQuestion:
        return {CellFace::Raised, Symbol::Question, 0};
    case kColumnWrongFlag:
        // Opened like the mines shown beside it after a loss: the cell is
        // told from a standing flag by its face before the symbol is read.
        return {CellFace::Sunk, Symbol::WrongFlag, 0};
    case kColumnWall:
        return {CellFace::Stone, Symbol::None, 0};
    default:
        return {CellFace::Raised, Symbol::None, 0};
    }
}

// Lays the symbol over the face, inside the body only: the outline and the
// white outside stay exactly as the shape demands.
QImage PaintPicture(const kov::BoardGeometry& geometry, const HexShape& shape, const Picture& picture)
{
    QImage image = ShadeCellFace(geometry, shape, picture.face);
    if (picture.symbol == Symbol::None)
        return image;
    const QImage layer = RenderSymbolLayer(geometry, picture.symbol, picture.nCount, shape.Scale());
    for (int y = 0; y < shape.Height(); ++y) {
        for (int x = 0; x < shape.Width(); ++x) {
            if (shape.At(x, y) != HexShape::Pixel::Body)
                continue;
            const QRgb top = layer.pixel(x, y); // premultiplied
            const QRgb under = image.pixel(x, y);
            const int a = qAlpha(top);
            // The layer's colour is already multiplied by its alpha, so only the face is weighted;
            // 127 rounds to nearest. With alpha 128, a top value of 100 over 200 gives 100 + 100 =
            // 200.
            const auto blend = [a](int cTop, int cUnder) { return cTop + (cUnder * (255 - a) + 127) / 255; };
            image.setPixel(x, y,
                           qRgb(blend(qRed(top), qRed(under)), blend(qGreen(top), qGreen(under)),
                                blend(qBlue(top), qBlue(under))));
        }
    }
    return image;
}

// White where the shape contains the pixel, black elsewhere.
QImage PaintMask(const HexShape& shape)
{
    QImage mask(shape.Width(), shape.Height(), QImage::Format_RGB32);
    for (int y = 0; y < shape.Height(); ++y)
        for (int x = 0; x < shape.Width(); ++x)
            mask.setPixel(x, y, shape.Contains(x, y) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return mask;
}

} // namespace

QImage BuildCellSheet(const kov::BoardGeometry& geometry, const HexShape& shape)
{
    QImage sheet(kColumnCount * shape.Width(), shape.Height(), QImage::Format_RGB32);
    QPainter painter(&sheet);
    // A new QImage has undefined pixels, so each column must be painted: this loop covers those
    // before the mask, the line after it the mask itself. For a shape 30 pixels wide, column 4
    // starts at x = 120.
    for (int nColumn = 0; nColumn < kColumnMask; ++nColumn)
        painter.drawImage(nColumn * shape.Width(), 0, PaintPicture(geometry, shape, PictureOf(nColumn)));
    painter.drawImage(kColumnMask * shape.Width(), 0, PaintMask(shape));
    return sheet;
}

} // namespace artgen
