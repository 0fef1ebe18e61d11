#pragma once

#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>

#include "render/band_helper.h"
#include "render/blits.h"

namespace kov {

// Masked sprites queued for one image and drawn together when something
// else is drawn or shown. A big batch is cut into bands of rows shared with
// a helper thread; each band draws every sprite in the order queued, so
// every pixel sees its sprites in that order, as if each had been drawn on
// the spot.
class SpriteBatch {
public:
    // As BlitMasked, in the device pixels of the image drawn on. The source
    // is held (shared, not copied) until drawn.
    void Add(const QImage& source, const QRect& rectMask, const QRect& rectPicture, QPoint ptDest);
    // Draws everything queued on dest and forgets it.
    void DrawOn(QImage& dest);

private:
    struct Sprite {
        int nSource; // into m_sources
        QRect rectMask;
        QRect rectPicture;
        QPoint ptDest;
        QRect rectTouched; // what of dest it may change
    };

    // Rows nTop to nTop + nRows - 1 of dest, in bands.
    void Draw(QImage& dest, int nTop, int nRows);
    void DrawBand(const PixelTarget& band) const;

    std::vector<QImage> m_sources;
    std::vector<Sprite> m_sprites;
    qint64 m_nPixels = 0;
    BandHelper m_helper;
};

} // namespace kov
