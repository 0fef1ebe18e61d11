#include "render/compose_scale.h"

#include <algorithm>
#include <cmath>

namespace kov {

int ComposeScale(qreal dDevicePixelRatio)
{
    // Ratios come from scale factors like 1.25 that are exact in binary, but
    // a desktop's own arithmetic may leave 2.0000001 for 2: that is still 2.
    const int nScale = static_cast<int>(std::ceil(dDevicePixelRatio - 1e-3));
    return std::clamp(nScale, 1, kMaxArtScale);
}

} // namespace kov
