#include "render/blits.h"

namespace kov {

namespace {

// The part of rectSource that lies inside the source image and, once placed
// at ptDest, inside the target; empty when nothing of it does. The
// destination's top-left corner comes back in ptDest.
QRect ClipCopy(const QRect& rectTarget, const QImage& source, const QRect& rectSource, QPoint& ptDest)
{
    // Clip against the source first and move the destination along, then
    // against the destination and move the source along.
    const QRect rectInSource = rectSource & source.rect();
    ptDest += rectInSource.topLeft() - rectSource.topLeft();
    const QRect rectDest = QRect(ptDest, rectInSource.size()) & rectTarget;
    if (rectDest.isEmpty())
        return {};
    const QRect rectFrom(rectInSource.topLeft() + (rectDest.topLeft() - ptDest), rectDest.size());
    ptDest = rectDest.topLeft();
    return rectFrom;
}

// At 2x and 3x a screen is larger than the cache and each row of a sprite
// lies on another page of it, where the processor does not fetch ahead by
// itself: the rows a few lines further down are asked for while this one
// is drawn. A cache line holds sixteen pixels.
constexpr int kRowsAhead = 12;
constexpr int kPixelsPerLine = 16;

void FetchRow(const QRgb* pRow, int nWidth)
{
    for (int x = 0; x < nWidth; x += kPixelsPerLine)
        __builtin_prefetch(pRow + x, 1);
    __builtin_prefetch(pRow + nWidth - 1, 1);
}

} // namespace

// SRCPAINT and then SRCAND straight on the 32-bit pixels of RGB32 images,
// which is exactly what the two raster operations do, without a painter per
// call: a new board draws two thousand cells and a big click nine hundred.
// Both passes are made in one sweep over each row; a pixel's result does
// not depend on its neighbours, so the order of the passes per pixel is all
// that counts.
void OrThenAnd(const PixelTarget& target, const QImage& source, const QRect& rectMask, const QRect& rectPicture,
               QPoint ptDest)
{
    QPoint ptMaskDest = ptDest;
    QPoint ptPictureDest = ptDest;
    const QRect rectMaskFrom = ClipCopy(target.rectAllowed, source, rectMask, ptMaskDest);
    const QRect rectPictureFrom = ClipCopy(target.rectAllowed, source, rectPicture, ptPictureDest);
    // The images' memory is read straight: asking the image for each line
    // would check for sharing (and detach) on every row.
    const auto toRow = [&target](int x, int y) {
        return reinterpret_cast<QRgb*>(target.pBits + y * target.nStride) + x;
    };
    const auto fromRow = [pBits = source.constBits(), nStride = source.bytesPerLine()](int x, int y) {
        return reinterpret_cast<const QRgb*>(pBits + y * nStride) + x;
    };
    if (rectMaskFrom.size() == rectPictureFrom.size() && ptMaskDest == ptPictureDest) {
        const int nHeight = rectMaskFrom.height();
        const int nWidth = rectMaskFrom.width();
        for (int y = 0; y < nHeight; ++y) {
            const QRgb* pMask = fromRow(rectMaskFrom.left(), rectMaskFrom.top() + y);
            const QRgb* pPicture = fromRow(rectPictureFrom.left(), rectPictureFrom.top() + y);
            QRgb* pTo = toRow(ptMaskDest.x(), ptMaskDest.y() + y);
            if (y + kRowsAhead < nHeight)
                FetchRow(toRow(ptMaskDest.x(), ptMaskDest.y() + y + kRowsAhead), nWidth);
            for (int x = 0; x < nWidth; ++x)
                pTo[x] = (pTo[x] | pMask[x]) & pPicture[x];
        }
        return;
    }
    // Clipped differently (a sheet too small for one of the two): each
    // pass over its own part.
    for (int y = 0; y < rectMaskFrom.height(); ++y) {
        const QRgb* pMask = fromRow(rectMaskFrom.left(), rectMaskFrom.top() + y);
        QRgb* pTo = toRow(ptMaskDest.x(), ptMaskDest.y() + y);
        for (int x = 0; x < rectMaskFrom.width(); ++x)
            pTo[x] |= pMask[x];
    }
    for (int y = 0; y < rectPictureFrom.height(); ++y) {
        const QRgb* pPicture = fromRow(rectPictureFrom.left(), rectPictureFrom.top() + y);
        QRgb* pTo = toRow(ptPictureDest.x(), ptPictureDest.y() + y);
        for (int x = 0; x < rectPictureFrom.width(); ++x)
            pTo[x] &= pPicture[x];
    }
}

void FetchAhead(const PixelTarget& target, const QRect& rect)
{
    const QRect rectInside = rect & target.rectAllowed;
    for (int y = rectInside.top(); y <= rectInside.bottom(); ++y)
        FetchRow(reinterpret_cast<const QRgb*>(target.pBits + y * target.nStride) + rectInside.left(),
                 rectInside.width());
}

void BlitClipped(QPainter& painter, const QImage& source, const QRect& rectSource, QPoint ptDest,
                 QPainter::CompositionMode mode)
{
    const QRect rectTarget(0, 0, painter.device()->width(), painter.device()->height());
    const QRect rectFrom = ClipCopy(rectTarget, source, rectSource, ptDest);
    if (rectFrom.isEmpty())
        return;
    painter.setCompositionMode(mode);
    painter.drawImage(ptDest, source, rectFrom);
}

QImage AsRgb32(const QImage& source)
{
    // Targets are RGB32, and so are the pictures once loaded: this copy is
    // only ever made for pictures from elsewhere.
    return source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
}

void BlitMasked(QImage& dest, const QImage& source, const QRect& rectMask, const QRect& rectPicture, QPoint ptDest)
{
    OrThenAnd({dest.bits(), dest.bytesPerLine(), dest.rect()}, AsRgb32(source), rectMask, rectPicture, ptDest);
}

} // namespace kov
