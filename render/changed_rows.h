#pragma once

#include <algorithm>
#include <vector>

#include <QRect>

namespace kov {

// Where the off-screen image may differ from the visible copy, row by row:
// each row of the layout keeps one span of columns. A big click changes a
// hexagon of cells and a count on the panel; one rectangle around both
// would be most of the screen, and at 3x every present would copy ten
// megabytes, most of them unchanged.
class ChangedRows {
public:
    ChangedRows(int nWidth, int nHeight);

    // Whatever lies outside the area is left out.
    void Add(const QRect& rect);
    // Asked before every drawing call, so it must not walk the rows.
    bool IsEmpty() const { return m_nRowsChanged == 0; }
    // The rectangle around every changed part; empty when nothing changed.
    QRect Bounds() const;
    // Hands each row's changed part inside rect to fnCopy(y, nLeft, nRight)
    // (right exclusive), forgets what rect covered, and returns the bounding
    // rectangle of what it handed on.
    template <typename CopyRow>
    QRect Take(const QRect& rect, CopyRow fnCopy);

private:
    struct Span {
        int nLeft = 0;
        int nRight = 0; // exclusive; equal to nLeft when nothing changed
    };

    QRect m_rectArea;
    std::vector<Span> m_spans;
    int m_nRowsChanged = 0;
};

template <typename CopyRow>
QRect ChangedRows::Take(const QRect& rect, CopyRow fnCopy)
{
    const QRect rectIn = rect & m_rectArea;
    const int nLeft = rectIn.left();
    const int nRight = rectIn.left() + rectIn.width();
    QRect rectTaken;
    for (int y = rectIn.top(); y < rectIn.top() + rectIn.height(); ++y) {
        Span& span = m_spans[static_cast<std::size_t>(y)];
        const int nFrom = std::max(span.nLeft, nLeft);
        const int nTo = std::min(span.nRight, nRight);
        if (nFrom >= nTo)
            continue;
        fnCopy(y, nFrom, nTo);
        rectTaken |= QRect(nFrom, y, nTo - nFrom, 1);
        // One span per row: a part left on both sides stays as it was.
        if (nFrom == span.nLeft)
            span.nLeft = nTo;
        else if (nTo == span.nRight)
            span.nRight = nFrom;
        if (span.nLeft >= span.nRight) {
            span = Span();
            --m_nRowsChanged;
        }
    }
    return rectTaken;
}

} // namespace kov
