/*
 * Draws the mark on a cell from vector shapes and turns it into a small transparent image.
 * RenderSymbolLayer asks for a hand-set glyph at 1x; failing that, it has PaintSymbol draw on an
 * enlarged canvas and shrinks that with Downsample. The paint helpers share coordinates with the
 * origin at the cell's centre and y pointing down, and each sets the pen or brush it needs, since
 * an earlier helper leaves its own behind.
 */
#include "symbols.h"

#include "palette.h"
#include "pixel_glyphs.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace artgen {

namespace {

constexpr int kSupersample = 8;

// A glyph of DejaVu Sans Bold as a path of the given height (in cell
// units), centred on the origin.
QPainterPath GlyphPath(const QString& text, double dHeight)
{
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(100);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    // Measured on the drawn ink, not the font size: a path 73 high asked for at 1.12 is scaled by
    // about 0.0153. The text must leave some ink, as its height is the divisor.
    const double scale = dHeight / box.height();
    QTransform transform;
    transform.scale(scale, scale);
    transform.translate(-box.center().x(), -box.center().y());
    return transform.map(path);
}

void PaintCount(QPainter& painter, int nCount)
{
    // Digit 1 takes entry 0, so the caller must pass a count from 1 up to the table's size.
    const QColor colour = palette::kCount[nCount - 1];
    const QPainterPath path = GlyphPath(QString::number(nCount), 1.12);
    // A faint light shadow below the digit lifts it off the hollow.
    painter.fillPath(path.translated(0.05, 0.06), QColor(255, 255, 255, 170));
    painter.fillPath(path, colour);
}

struct FlagColours {
    QColor pole, cloth, clothDark;
};

const FlagColours kStandingFlag{palette::kFlagPole, palette::kFlagCloth, palette::kFlagClothDark};
const FlagColours kFadedFlag{palette::kFlagPoleFaded, palette::kFlagClothFaded, palette::kFlagClothFadedDark};

void PaintFlag(QPainter& painter, const FlagColours& colours)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.pole);
    painter.drawRect(QRectF(0.10, -0.74, 0.12, 1.28));
    // The base begins at 0.52 while the pole runs down to 0.54, an overlap that leaves no gap
    // between them.
    painter.drawPolygon(QPolygonF({{-0.34, 0.74}, {0.66, 0.74}, {0.52, 0.52}, {-0.20, 0.52}}));

    QLinearGradient cloth(0, -0.76, 0, -0.06);
    cloth.setColorAt(0, colours.cloth);
    cloth.setColorAt(1, colours.clothDark);
    painter.setBrush(cloth);
    painter.drawPolygon(QPolygonF({{0.16, -0.78}, {-0.64, -0.44}, {0.16, -0.08}}));
}

void PaintQuestion(QPainter& painter)
{
    const QPainterPath path = GlyphPath("?", 1.3);
    painter.setPen(QPen(palette::kQuestionEdge, 0.16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // The stroke straddles the outline; the fill after it covers the inner half and leaves a rim
    // 0.08 wide.
    painter.drawPath(path);
    painter.fillPath(path, palette::kQuestion);
}

void PaintMine(QPainter& painter)
{
    painter.setPen(QPen(palette::kMineBody, 0.15, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4;
        // Even spokes lie on the axes and reach farther than the diagonals. The body, of radius
        // 0.46, later hides their inner ends, leaving 0.28 and 0.16 in view.
        const double reach = (i % 2 == 0) ? 0.74 : 0.62;
        painter.drawLine(QPointF(0, 0), QPointF(reach * std::cos(angle), reach * std::sin(angle)));
    }
    QRadialGradient body(QPointF(-0.16, -0.16), 0.6);
    body.setColorAt(0, palette::kMineSheen);
    body.setColorAt(1, palette::kMineBody);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawEllipse(QPointF(0, 0), 0.46, 0.46);
    painter.setBrush(palette::kMineGlint);
    painter.drawEllipse(QPointF(-0.17, -0.17), 0.11, 0.11);
}

void PaintBurst(QPainter& painter)
{
    QPolygonF star;
    const int nPoints = 12;
    for (int i = 0; i < 2 * nPoints; ++i) {
        const double angle = i * M_PI / nPoints + 0.13;
        // Tips and notches alternate every 15 degrees, so 12 tips take 24 corners. The 1.25 below
        // widens the star sideways only.
        const double r = (i % 2 == 0) ? 1.0 : 0.55;
        star << QPointF(1.25 * r * std::cos(angle), r * std::sin(angle));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 244, 170, 190));
    painter.drawPolygon(star);
}

void PaintCross(QPainter& painter)
{
    const QLineF a(-0.58, -0.58, 0.58, 0.58);
    const QLineF b(0.58, -0.58, -0.58, 0.58);
    // Both rims go down before either face; otherwise the second rim would cut across the first
    // bar. The widths leave 0.07 of rim on each side.
    painter.setPen(QPen(palette::kCrossRim, 0.36, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(a);
    painter.drawLine(b);
    painter.setPen(QPen(palette::kCross, 0.22, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(a);
    painter.drawLine(b);
}

} // namespace

void PaintSymbol(QPainter& painter, Symbol symbol, int nCount)
{
    switch (symbol) {
    case Symbol::None:
        break;
    case Symbol::Count:
        PaintCount(painter, nCount);
        break;
    case Symbol::Flag:
        PaintFlag(painter, kStandingFlag);
        break;
    case Symbol::Question:
        PaintQuestion(painter);
        break;
    case Symbol::Mine:
        PaintMine(painter);
        break;
    case Symbol::BlastMine:
        PaintBurst(painter);
        PaintMine(painter);
        break;
    case Symbol::WrongFlag:
        PaintFlag(painter, kFadedFlag);
        PaintCross(painter);
        break;
    }
}

namespace {

// Box filter: each output pixel is the mean of its supersampled block,
// which is what the eye would see of the large drawing.
QImage Downsample(const QImage& big, int nFactor)
{
    QImage small(big.width() / nFactor, big.height() / nFactor, QImage::Format_ARGB32_Premultiplied);
    const int nArea = nFactor * nFactor;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            int a = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < nFactor; ++sy) {
                const QRgb* line = reinterpret_cast<const QRgb*>(big.constScanLine(y * nFactor + sy));
                for (int sx = 0; sx < nFactor; ++sx) {
                    const QRgb p = line[x * nFactor + sx];
                    a += qAlpha(p);
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                }
            }
            // The colours are premultiplied, so clear samples add nothing and edges do not darken.
            // With 32 of 64 samples opaque white, each channel sums to 8160 and gives 127.
            // Rounding all four down alike keeps colour from exceeding alpha, as the format
            // requires.
            small.setPixel(x, y, qRgba(r / nArea, g / nArea, b / nArea, a / nArea));
        }
    }
    return small;
}

} // namespace

QImage RenderSymbolLayer(const kov::BoardGeometry& geometry, Symbol symbol, int nCount, int nScale)
{
    // Twice the smallest cell is already larger than the smallest cell the
    // smooth shapes serve at 1x.
    if (nScale == 1) {
        QImage glyph = PixelGlyphLayer(geometry, symbol, nCount);
        if (!glyph.isNull())
            return glyph;
    }

    // Only the supersampling is shrunk away again, so nScale stays in the result: at nScale 2 a
    // cell 20 wide is drawn 320 wide and returned 40 wide.
    const int nFactor = kSupersample * nScale;
    QImage big(geometry.m_nCellWidth * nFactor, geometry.m_nCellHeight * nFactor, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        QPainter painter(&big);
        painter.setRenderHint(QPainter::Antialiasing);
        // Painter transforms apply to points in reverse order: symbol units become cell pixels,
        // move to the cell's centre, then grow to the large canvas.
        painter.scale(nFactor, nFactor);
        painter.translate(geometry.m_nCellWidth / 2.0, geometry.m_nCellHeight / 2.0);
        // One unit is half the height of the cell's body.
        const double unit = (geometry.m_nCellHeight - 2) / 2.0;
        painter.scale(unit, unit);
        PaintSymbol(painter, symbol, nCount);
    }
    return Downsample(big, kSupersample);
}

} // namespace artgen
