/*
 * Keeps one right-exclusive span of columns per row, widened by Add and trimmed by Take. Both keep
 * m_nRowsChanged equal to the number of non-empty spans, so IsEmpty needs no walk.
 */
#include "render/changed_rows.h"

#include <algorithm>

namespace kov {

ChangedRows::ChangedRows(int nWidth, int nHeight)
    : m_rectArea(0, 0, nWidth, nHeight), m_spans(static_cast<std::size_t>(nHeight))
{
}

void ChangedRows::Add(const QRect& rect)
{
    const QRect rectIn = rect & m_rectArea;
    // A rectangle without width would leave a row marked changed but empty.
    if (rectIn.isEmpty())
        return;
    const int nRight = rectIn.left() + rectIn.width();
    for (int y = rectIn.top(); y < rectIn.top() + rectIn.height(); ++y) {
        Span& span = m_spans[static_cast<std::size_t>(y)];
        if (span.nLeft >= span.nRight) {
            span = {rectIn.left(), nRight};
            ++m_nRowsChanged;
        } else {
            // The gap between two parts is taken in: 2 to 5 and then 10 to 12 give 2 to 12, so
            // unchanged pixels may be copied but no changed one is missed.
            span = {std::min(span.nLeft, rectIn.left()), std::max(span.nRight, nRight)};
        }
    }
}

QRect ChangedRows::Bounds() const
{
    QRect rectBounds;
    if (IsEmpty())
        return rectBounds;
    for (int y = 0; y < m_rectArea.height(); ++y) {
        const Span& span = m_spans[static_cast<std::size_t>(y)];
        if (span.nLeft < span.nRight)
            rectBounds |= QRect(span.nLeft, y, span.nRight - span.nLeft, 1);
    }
    return rectBounds;
}

} // namespace kov
