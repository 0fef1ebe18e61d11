/*
 * Sorts a sprite's pixels once into stretches of plain picture, of background left alone and of a
 * mix, then draws by copying the first, skipping the second and computing the third. KindOf judges
 * single pixels, the constructor joins equal neighbours into runs, and Draw clips the runs to the
 * targets. The cache builds the runs at the first request and returns the same object afterwards.
 */
#include "render/masked_runs.h"

#include <algorithm>
#include <cstring>

#include <QVarLengthArray>

namespace kov {

namespace {

// Compared with the alpha byte included: a pixel with any other alpha falls to Both, which gives
// the same result by the full computation.
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;

MaskedRunKind KindOf(QRgb mask, QRgb picture)
{
    if (mask == kWhite)
        return MaskedRunKind::Picture;
    if (mask == kBlack && picture == kWhite)
        return MaskedRunKind::Beneath;
    return MaskedRunKind::Both;
}

const QRgb* PixelsAt(const QImage& image, int x, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y)) + x;
}

} // namespace

MaskedRuns::MaskedRuns(const QImage& source, const QRect& rectMask, const QRect& rectPicture)
    : m_source(source), m_ptMask(rectMask.topLeft()), m_ptPicture(rectPicture.topLeft()), m_size(rectMask.size())
{
    m_rowStarts.reserve(static_cast<std::size_t>(m_size.height()) + 1);
    for (int y = 0; y < m_size.height(); ++y) {
        m_rowStarts.push_back(m_runs.size());
        const QRgb* pMask = PixelsAt(m_source, m_ptMask.x(), m_ptMask.y() + y);
        const QRgb* pPicture = PixelsAt(m_source, m_ptPicture.x(), m_ptPicture.y() + y);
        for (int x = 0; x < m_size.width(); ++x) {
            const MaskedRunKind kind = KindOf(pMask[x], pPicture[x]);
            // A run never continues from the row above, even with an equal kind, because its nX
            // counts from the start of its own row.
            if (m_runs.size() > m_rowStarts.back() && m_runs.back().kind == kind)
                ++m_runs.back().nLength;
            else
                m_runs.push_back({x, 1, kind});
        }
    }
    // The closing entry lets Row subtract for the last row too: starts 0, 3, 6 give row 1 the runs
    // 3 to 5.
    m_rowStarts.push_back(m_runs.size());
}

std::span<const MaskedRun> MaskedRuns::Row(int y) const
{
    const auto nRow = static_cast<std::size_t>(y);
    return std::span<const MaskedRun>(m_runs).subspan(m_rowStarts[nRow], m_rowStarts[nRow + 1] - m_rowStarts[nRow]);
}

void MaskedRuns::Draw(std::span<QImage* const> targets, QPoint ptDest) const
{
    QImage& first = *targets.front();
    const QRect rectDest = QRect(ptDest, m_size) & first.rect();
    if (rectDest.isEmpty())
        return;
    // Scan lines are taken from each target's memory directly: asking
    // each image for a line would check for sharing on every row.
    QVarLengthArray<uchar*, 2> bits;
    for (QImage* pTarget : targets)
        bits.push_back(pTarget->bits());
    // The first target's stride serves them all, hence the demand for one size and format.
    const qsizetype nStride = first.bytesPerLine();
    for (int yDest = rectDest.top(); yDest <= rectDest.bottom(); ++yDest) {
        const int y = yDest - ptDest.y();
        const QRgb* pMask = PixelsAt(m_source, m_ptMask.x(), m_ptMask.y() + y);
        const QRgb* pPicture = PixelsAt(m_source, m_ptPicture.x(), m_ptPicture.y() + y);
        const auto rowOf = [&](std::size_t nTarget) {
            return reinterpret_cast<QRgb*>(bits[nTarget] + yDest * nStride) + ptDest.x();
        };
        for (const MaskedRun& run : Row(y)) {
            // The part of the run that lands inside the targets.
            const int nFrom = std::max(run.nX, rectDest.left() - ptDest.x());
            // right() is inclusive, so one is added. With ptDest.x() at -5, a run of 8 from column
            // 0 is cut to columns 5 to 7.
            const int nTo = std::min(run.nX + run.nLength, rectDest.right() + 1 - ptDest.x());
            if (nFrom >= nTo || run.kind == MaskedRunKind::Beneath)
                continue;
            const auto nBytes = static_cast<std::size_t>(nTo - nFrom) * sizeof(QRgb);
            if (run.kind == MaskedRunKind::Both) {
                QRgb* pFirst = rowOf(0);
                for (int x = nFrom; x < nTo; ++x)
                    pFirst[x] = (pFirst[x] | pMask[x]) & pPicture[x];
                // The targets are equal beneath the sprite, so the first one's result holds for
                // the others.
                for (std::size_t n = 1; n < targets.size(); ++n)
                    std::memcpy(rowOf(n) + nFrom, pFirst + nFrom, nBytes);
            } else {
                for (std::size_t n = 0; n < targets.size(); ++n)
                    std::memcpy(rowOf(n) + nFrom, pPicture + nFrom, nBytes);
            }
        }
    }
}

// The picture's size is left out of the key because it must equal the mask's. Entries are not
// dropped, and a std::map does not move them, so a returned reference outlives later insertions.
const MaskedRuns& MaskedRunCache::For(const QImage& source, const QRect& rectMask, const QRect& rectPicture)
{
    const Key key{source.cacheKey(), rectMask.x(),    rectMask.y(),     rectPicture.x(),
                  rectPicture.y(),   rectMask.width(), rectMask.height()};
    auto it = m_runs.find(key);
    if (it == m_runs.end())
        it = m_runs.emplace(key, MaskedRuns(source, rectMask, rectPicture)).first;
    return it->second;
}

} // namespace kov
