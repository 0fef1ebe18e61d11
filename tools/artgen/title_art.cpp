/*
 * Composes the two panel pictures from text and cells of a finished sheet. BuildTitle paints the
 * name through a scaled painter, then PaintCellRow copies cells below it; BuildLogo copies one
 * cell and sets a line of text beside it. Layout is worked out in unscaled pixels and multiplied
 * by nScale, so the sheet passed in must be drawn at that same scale.
 */
#include "title_art.h"

#include "cell_sheet.h"
#include "masked_blit.h"
#include "palette.h"
#include "symbols.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace artgen {

namespace {

QPainterPath FittedText(const QString& text, const QFont& font, const QRectF& box)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    // The smaller ratio keeps the proportions and fits both ways: bounds of 500 by 75 in a box of
    // 169 by 40 give 0.338, and the text is centred in the height left over.
    const double scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    QTransform transform;
    transform.translate(box.center().x(), box.center().y());
    transform.scale(scale, scale);
    transform.translate(-bounds.center().x(), -bounds.center().y());
    return transform.map(path);
}

void PaintName(QPainter& painter, const QRectF& box)
{
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setItalic(true);
    font.setPixelSize(100);
    const QPainterPath name = FittedText("KOVARINE", font, box);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(name.translated(3, 3),
                     QColor(palette::kBevelDark.red(), palette::kBevelDark.green(), palette::kBevelDark.blue(), 150));
    // Half of this stroke falls inside the letters and is covered by the face painted last, so 1.5
    // remains visible around them.
    painter.setPen(QPen(palette::kOutline, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(name);

    // The gradient spans the box, not the letters; text limited by the box's width shows just the
    // middle part of it.
    QLinearGradient face(0, box.top(), 0, box.bottom());
    face.setColorAt(0.0, QColor(250, 253, 255));
    face.setColorAt(0.45, palette::kBevelLight);
    face.setColorAt(0.55, palette::kFrame);
    face.setColorAt(1.0, QColor(34, 84, 180));
    painter.fillPath(name, face);
}

// A short zigzag of cells, as a corner of a board in play would show.
void PaintCellRow(QImage& image, const QImage& sheet, const kov::BoardGeometry& geometry, int nTop, int nScale)
{
    const int columns[] = {kColumnCovered, kColumnBlank + 1, kColumnFlag,     kColumnBlank + 2, kColumnCovered,
                           kColumnBlast,   kColumnBlank + 3, kColumnQuestion, kColumnCovered};
    const int nCount = int(std::size(columns));
    // Laid out as the board lays out neighbouring columns in one row.
    const kov::CellRect first = geometry.SpriteRect(0, 0);
    const kov::CellRect last = geometry.SpriteRect(nCount - 1, 0);
    const int nRowWidth = last.nLeft + last.nWidth - first.nLeft;
    // Centred in unscaled pixels: a row 120 wide in a title of 178 starts at 29. Scaling
    // afterwards keeps cell offsets at whole multiples of nScale.
    const int nLeft = (image.width() / nScale - nRowWidth) / 2;
    for (int i = 0; i < nCount; ++i) {
        const kov::CellRect sprite = geometry.SpriteRect(i, 0);
        DrawMaskedCell(image, sheet, columns[i], (nLeft + sprite.nLeft - first.nLeft) * nScale,
                       (nTop + sprite.nTop - first.nTop) * nScale);
    }
}

} // namespace

QImage BuildTitle(const QImage& sheet, const kov::BoardGeometry& geometry, int nScale)
{
    QImage image(kTitleWidth * nScale, kTitleHeight * nScale, QImage::Format_RGB32);
    image.fill(palette::kPanel);
    // Leaves room for a cell, a further half height for the zigzag, and one pixel below. A cell
    // height of 18 and a half height of 9 give 48, and the name's box then ends at 44.
    const int nRowTop = kTitleHeight - geometry.m_nCellHeight - geometry.m_nHalfHeight - 1;
    {
        QPainter painter(&image);
        // The name is a path: drawn through the scale it stays smooth.
        painter.scale(nScale, nScale);
        PaintName(painter, QRectF(3, 3, kTitleWidth - 9, nRowTop - 7));
    }
    PaintCellRow(image, sheet, geometry, nRowTop, nScale);
    return image;
}

QImage BuildLogo(const QImage& sheet, const kov::BoardGeometry& geometry, int nScale)
{
    QImage image(kLogoWidth * nScale, kLogoHeight * nScale, QImage::Format_RGB32);
    image.fill(palette::kPanel);
    // Halved before scaling, so the offset is a multiple of nScale: a cell 13 high gives 1, or 2
    // at nScale 2.
    DrawMaskedCell(image, sheet, kColumnFlag, 0, (kLogoHeight - geometry.m_nCellHeight) / 2 * nScale);

    QPainter painter(&image);
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setItalic(true);
    // Set in device pixels rather than through a scaled painter, so that
    // the hinting fits the glyphs to the larger grid.
    font.setPixelSize(11 * nScale);
    painter.setFont(font);
    // The painter is unscaled here, so each measure carries nScale itself. The height is one pixel
    // short to leave room for the shadow's shift.
    const QRect text((geometry.m_nCellWidth + 5) * nScale, 0, (kLogoWidth - geometry.m_nCellWidth - 5) * nScale,
                     (kLogoHeight - 1) * nScale);
    // The same shadowed text as the panel's own labels.
    painter.setPen(palette::kTextShadow);
    painter.drawText(text.translated(nScale, nScale), Qt::AlignLeft | Qt::AlignVCenter, "KOVARINE Team 2026");
    painter.setPen(palette::kTextFace);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, "KOVARINE Team 2026");
    return image;
}

} // namespace artgen
