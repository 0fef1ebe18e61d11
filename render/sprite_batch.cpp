#include "render/sprite_batch.h"

#include <algorithm>

namespace kov {

namespace {

// Below this many pixels one core draws faster alone: the screen it has
// just drawn or copied is still largely in its own cache, which the
// helper would have to fetch from it. The biggest click at 1x and 2x stays
// on one thread; at 3x it is shared.
constexpr qint64 kPixelsWorthSharing = 1'000'000;
// A batch this far on its way there has the helper woken.
constexpr qint64 kPixelsToGetReady = kPixelsWorthSharing / 2;
// Bands of about this many rows: enough that a late helper still finds
// some left, few enough that walking the queue once per band stays cheap.
constexpr int kRowsPerBand = 48;

} // namespace

void SpriteBatch::Add(const QImage& source, const QRect& rectMask, const QRect& rectPicture, QPoint ptDest)
{
    // The sheets are RGB32 once loaded and one sheet serves a whole board:
    // a sprite from the same image as the last one shares its entry.
    if (m_sources.empty() || m_sources.back().cacheKey() != source.cacheKey())
        m_sources.push_back(AsRgb32(source));
    m_sprites.push_back({static_cast<int>(m_sources.size()) - 1, rectMask, rectPicture, ptDest,
                         QRect(ptDest, rectMask.size()) | QRect(ptDest, rectPicture.size())});
    const qint64 nBefore = m_nPixels;
    m_nPixels += static_cast<qint64>(rectMask.width()) * rectMask.height();
    if (nBefore < kPixelsToGetReady && m_nPixels >= kPixelsToGetReady)
        m_helper.GetReady();
}

void SpriteBatch::DrawBand(const PixelTarget& band) const
{
    const auto inBand = [&band](const Sprite& sprite) {
        return sprite.rectTouched.bottom() >= band.rectAllowed.top() &&
               sprite.rectTouched.top() <= band.rectAllowed.bottom();
    };
    const auto itEnd = m_sprites.end();
    auto it = std::find_if(m_sprites.begin(), itEnd, inBand);
    while (it != itEnd) {
        const auto itNext = std::find_if(it + 1, itEnd, inBand);
        if (itNext != itEnd)
            FetchAhead(band, itNext->rectTouched);
        OrThenAnd(band, m_sources[static_cast<std::size_t>(it->nSource)], it->rectMask, it->rectPicture, it->ptDest);
        it = itNext;
    }
}

void SpriteBatch::DrawOn(QImage& dest)
{
    if (m_sprites.empty())
        return;
    QRect rectTouched;
    for (const Sprite& sprite : m_sprites)
        rectTouched |= sprite.rectTouched;
    rectTouched &= dest.rect();
    if (!rectTouched.isEmpty())
        Draw(dest, rectTouched.top(), rectTouched.height());
    m_sprites.clear();
    m_sources.clear();
    m_nPixels = 0;
}

void SpriteBatch::Draw(QImage& dest, int nTop, int nRows)
{
    const int nBands = m_nPixels < kPixelsWorthSharing ? 1 : std::max(1, nRows / kRowsPerBand);
    uchar* const pBits = dest.bits();
    const qsizetype nStride = dest.bytesPerLine();
    const int nWidth = dest.width();
    m_helper.Run(nBands, [&](int nBand) {
        const int nBandTop = nTop + static_cast<int>(static_cast<qint64>(nRows) * nBand / nBands);
        const int nBandBottom = nTop + static_cast<int>(static_cast<qint64>(nRows) * (nBand + 1) / nBands);
        DrawBand({pBits, nStride, QRect(0, nBandTop, nWidth, nBandBottom - nBandTop)});
    });
}

} // namespace kov
