#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <tuple>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>

namespace kov {

// What the masked copy (the mask ORed on, then the picture ANDed on) makes
// of a pixel: a white mask gives the picture's pixel whatever lay beneath;
// a black mask under a white picture pixel leaves what lay beneath; any
// other pair needs both passes.
enum class MaskedRunKind : std::uint8_t { Picture, Beneath, Both };

struct MaskedRun {
    int nX;
    int nLength;
    MaskedRunKind kind;
};

// One sprite's masked copy as runs along each row, found once: a hexagon
// is a run of picture between two short runs of what lay beneath, so most
// of it is copied without reading the target, and the corners are not
// touched at both.
class MaskedRuns {
public:
    // The mask and the picture must lie inside source and be of one size.
    MaskedRuns(const QImage& source, const QRect& rectMask, const QRect& rectPicture);

    // Copies the sprite with its top-left corner at ptDest onto each of the
    // targets (RGB32, of one size), all equal beneath it, reading the first;
    // what lies outside the targets is left out.
    void Draw(std::span<QImage* const> targets, QPoint ptDest) const;

private:
    std::span<const MaskedRun> Row(int y) const;

    QImage m_source; // kept so that the pixels the runs point at stay put
    QPoint m_ptMask;
    QPoint m_ptPicture;
    QSize m_size;
    std::vector<MaskedRun> m_runs;
    std::vector<std::size_t> m_rowStarts; // one more than there are rows
};

// The runs of every sprite drawn so far, by picture and rectangles. A
// picture that changes gets a new key (QImage::cacheKey), so stale runs are
// never used.
class MaskedRunCache {
public:
    const MaskedRuns& For(const QImage& source, const QRect& rectMask, const QRect& rectPicture);

private:
    using Key = std::tuple<qint64, int, int, int, int, int, int>;
    std::map<Key, MaskedRuns> m_runs;
};

} // namespace kov
