#pragma once

#include <QtGlobal>

namespace kov {

// The largest scale the art is drawn at (pics/<name>@3x.bmp).
inline constexpr int kMaxArtScale = 3;

// The scale the play screen is composed at for a device pixel ratio: the
// next whole scale, so that a fractional ratio is scaled down from sharper
// art rather than up from blurrier; ratios beyond the art's largest scale
// are scaled up from it.
int ComposeScale(qreal dDevicePixelRatio);

} // namespace kov
