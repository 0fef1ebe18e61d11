#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

namespace kov {

// Copies rectSource of source to ptDest of the painter's image with the
// given mode. Any part that lies outside either image is left out, never
// read or written.
void BlitClipped(QPainter& painter, const QImage& source, const QRect& rectSource, QPoint ptDest,
                 QPainter::CompositionMode mode);

// The two-pass masked copy onto dest: rectMask of source ORed on at ptDest,
// then rectPicture ANDed on. With a mask white inside the shape and black
// outside, and a picture white outside the shape, the shape shows the
// picture and everything outside it keeps what was there. Clipped like
// BlitClipped.
void BlitMasked(QImage& dest, const QImage& source, const QRect& rectMask, const QRect& rectPicture, QPoint ptDest);

// source itself when it is RGB32, else an RGB32 copy of it.
QImage AsRgb32(const QImage& source);

// The pixels of an RGB32 image a drawing may write: its bits, taken once so
// that threads drawing on separate parts never touch the image object, and
// the part allowed.
struct PixelTarget {
    uchar* pBits;
    qsizetype nStride;
    QRect rectAllowed;
};

// BlitMasked from an RGB32 source, touching nothing outside the part of the
// target allowed.
void OrThenAnd(const PixelTarget& target, const QImage& source, const QRect& rectMask, const QRect& rectPicture,
               QPoint ptDest);

// Asks for the lines of rect in the part of target allowed, to be drawn a
// little later: a big click's screen lies in memory, not in the cache, and
// a core waits for each line it has not asked for early.
void FetchAhead(const PixelTarget& target, const QRect& rect);

} // namespace kov
