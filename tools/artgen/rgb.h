/*
 * Carries colours as unrounded doubles through sums and mixes; channels may leave 0 to 255 on the
 * way, since ToQRgb clamps before it rounds.
 */
#pragma once

#include <QColor>
#include <QRgb>

#include <algorithm>
#include <cmath>

namespace artgen {

// A colour in doubles, so that shading and supersampling average without
// rounding at every step.
struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;

    static Rgb From(const QColor& c) { return {double(c.red()), double(c.green()), double(c.blue())}; }

    QRgb ToQRgb() const
    {
        const auto channel = [](double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); };
        return qRgb(channel(r), channel(g), channel(b));
    }
    Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator*(double f) const { return {r * f, g * f, b * f}; }
};

inline Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    // A t outside 0 to 1 gives an end colour, not an extrapolation; t = 0.25 between 0 and 200
    // gives 50.
    t = std::clamp(t, 0.0, 1.0);
    return a * (1.0 - t) + b * t;
}

inline Rgb Mix(const QColor& a, const QColor& b, double t) { return Mix(Rgb::From(a), Rgb::From(b), t); }

} // namespace artgen
