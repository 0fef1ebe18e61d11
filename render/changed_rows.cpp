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
    const int nRight = rectIn.left() + rectIn.width();
    for (int y = rectIn.top(); y < rectIn.top() + rectIn.height(); ++y) {
        Span& span = m_spans[static_cast<std::size_t>(y)];
        if (span.nLeft >= span.nRight)
            span = {rectIn.left(), nRight};
        else
            span = {std::min(span.nLeft, rectIn.left()), std::max(span.nRight, nRight)};
    }
}

} // namespace kov
