#pragma once

#include <QColor>

namespace kov {

// The palette is given as 0x00BBGGRR platform values; those numbers stay
// readable here and become Qt's 0xAARRGGBB once, at compile time.
constexpr QRgb RgbFromColorRef(unsigned int dwColorRef)
{
    return qRgb(static_cast<int>(dwColorRef & 0xFFu), static_cast<int>((dwColorRef >> 8) & 0xFFu),
                static_cast<int>((dwColorRef >> 16) & 0xFFu));
}

// Background of the board and the panel, and the hidden button frame.
inline constexpr QRgb clPanel = RgbFromColorRef(0xE6C5AD);
// Outer margins and the band between board and panel.
inline constexpr QRgb clFrame = RgbFromColorRef(0xFF9C42);
inline constexpr QRgb clBevelDark = RgbFromColorRef(0x847363);
inline constexpr QRgb clBevelLight = RgbFromColorRef(0xFFDEC5);
inline constexpr QRgb clTextShadow = RgbFromColorRef(0x292929);
inline constexpr QRgb clTextFace = RgbFromColorRef(0x737373);

// The outlines drawn over the play screen: the keyboard cursor in the light
// yellow of the clock, a safe cell in green, a mine in red; all stand out on
// the covered cells' blue and on the opened cells' grey.
inline constexpr QRgb clCursorMark = qRgb(255, 230, 60);
inline constexpr QRgb clHintSafeMark = qRgb(40, 220, 90);
inline constexpr QRgb clHintMineMark = qRgb(235, 50, 50);

} // namespace kov
