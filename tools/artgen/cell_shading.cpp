#include "cell_shading.h"

#include "palette.h"
#include "rgb.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace artgen {

namespace {

constexpr int kSubsamples = 4;

struct Vec {
    double x;
    double y;
};

// The hexagon through the centres of the outline pixels, with each edge's
// inward normal and how much it faces the light (from the upper left).
class HexGeometry {
public:
    explicit HexGeometry(const kov::BoardGeometry& geometry)
    {
        const double w = geometry.m_nCellWidth - 1;
        const double h = geometry.m_nCellHeight - 1;
        // The slanted edges run in a strip as wide as the cell is wider
        // than tall, the strip the game's point arithmetic treats apart.
        const double s = geometry.m_nCellWidth - geometry.m_nCellHeight;
        const double hh = geometry.m_nHalfHeight;
        const std::array<Vec, 6> corners{{{s, 0}, {w - s, 0}, {w, hh}, {w - s, h}, {s, h}, {0, hh}}};
        const Vec light = Normalised({-1.0, -1.4});
        for (int i = 0; i < 6; ++i) {
            const Vec a = corners[i];
            const Vec b = corners[(i + 1) % 6];
            const Vec inward = Normalised({-(b.y - a.y), b.x - a.x});
            m_edges[i] = {a, inward, -(inward.x * light.x + inward.y * light.y)};
        }
    }

    // Distance of p inside the nearest edge, and that edge's light (-1..1).
    void Nearest(Vec p, double& dDistance, double& dLight) const
    {
        dDistance = 1e9;
        for (const Edge& edge : m_edges) {
            const double d = (p.x - edge.a.x) * edge.inward.x + (p.y - edge.a.y) * edge.inward.y;
            if (d < dDistance) {
                dDistance = d;
                dLight = edge.dLight;
            }
        }
    }

private:
    struct Edge {
        Vec a;
        Vec inward;
        double dLight;
    };
    static Vec Normalised(Vec v)
    {
        const double len = std::hypot(v.x, v.y);
        return {v.x / len, v.y / len};
    }
    std::array<Edge, 6> m_edges{};
};

// Smooth value noise for the stone grain; a fixed hash keeps every run of
// the generator identical.
double Hash(int x, int y, int nSeed)
{
    std::uint32_t v =
        std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(nSeed) * 2246822519u;
    v = (v ^ (v >> 13)) * 1274126177u;
    v ^= v >> 16;
    return (v & 0xFFFF) / 32767.5 - 1.0;
}

double ValueNoise(double x, double y, int nSeed)
{
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double top = Hash(x0, y0, nSeed) * (1 - sx) + Hash(x0 + 1, y0, nSeed) * sx;
    const double bottom = Hash(x0, y0 + 1, nSeed) * (1 - sx) + Hash(x0 + 1, y0 + 1, nSeed) * sx;
    return top * (1 - sy) + bottom * sy;
}

class FaceShader {
public:
    FaceShader(const kov::BoardGeometry& geometry, CellFace face)
        : m_geometry(geometry), m_hex(geometry), m_face(face)
          // Rims scale with the cell but never vanish at the smallest level.
          ,
          m_dRim(std::max(1.1, geometry.m_nCellHeight / 11.0))
    {
    }

    Rgb At(Vec p) const
    {
        double dDistance = 0;
        double dLight = 0;
        m_hex.Nearest(p, dDistance, dLight);
        // Distance from the inner side of the outline pixels.
        const double d = dDistance - 0.5;
        const double dDown = p.y / (m_geometry.m_nCellHeight - 1);
        switch (m_face) {
        case CellFace::Raised:
            return Raised(p, d, dLight, dDown);
        case CellFace::Sunk:
            return Sunk(d, dLight, dDown);
        case CellFace::Blast:
            return Blast(p, d, dLight);
        case CellFace::Stone:
            return Stone(p, d, dLight);
        }
        return {};
    }

private:
    Rgb Raised(Vec p, double d, double dLight, double dDown) const
    {
        Rgb base = Mix(palette::kRaisedTop, palette::kRaisedBottom, dDown);
        // A soft sheen towards the upper left rounds the button's face.
        const double dSheen = std::hypot((p.x - m_geometry.m_nCellWidth * 0.36) / m_geometry.m_nCellWidth,
                                         (p.y - m_geometry.m_nCellHeight * 0.3) / m_geometry.m_nCellHeight);
        base = Mix(base, Rgb::From(palette::kRaisedLight), 0.28 * std::max(0.0, 1.0 - dSheen / 0.45));
        if (d >= m_dRim)
            return base;
        const QColor& toward = dLight > 0 ? palette::kRaisedLight : palette::kRaisedShade;
        // The outermost pixel row is a touch stronger, like a polished edge.
        const double dEdge = d < 1.0 ? 1.0 : 0.85;
        return Mix(base, Rgb::From(toward), std::abs(dLight) * dEdge);
    }

    Rgb Sunk(double d, double dLight, double dDown) const
    {
        const Rgb base = Mix(palette::kSunkTop, palette::kSunkBottom, dDown);
        const double dRim = m_dRim * 0.6;
        if (d >= dRim)
            return base;
        // Inverted light: the rim facing the light lies in shadow.
        const QColor& toward = dLight > 0 ? palette::kSunkShade : palette::kSunkLight;
        return Mix(base, Rgb::From(toward), std::abs(dLight) * 0.75 * (1.0 - d / (dRim * 1.6)));
    }

    Rgb Blast(Vec p, double d, double dLight) const
    {
        const double cx = (m_geometry.m_nCellWidth - 1) / 2.0;
        const double cy = (m_geometry.m_nCellHeight - 1) / 2.0;
        const double r =
            std::hypot((p.x - cx) / (m_geometry.m_nCellWidth / 2.0), (p.y - cy) / (m_geometry.m_nCellHeight / 2.0));
        Rgb c;
        if (r < 0.3)
            c = Mix(palette::kBlastCore, palette::kBlastMid, r / 0.3);
        else if (r < 0.65)
            c = Mix(palette::kBlastMid, palette::kBlastRed, (r - 0.3) / 0.35);
        else
            c = Mix(palette::kBlastRed, palette::kBlastRim, (r - 0.65) / 0.35);
        const double dRim = m_dRim * 0.6;
        if (d < dRim && dLight > 0)
            c = Mix(c, Rgb::From(palette::kBlastRim), dLight * 0.7);
        return c;
    }

    Rgb Stone(Vec p, double d, double dLight) const
    {
        const double grain = 0.6 * ValueNoise(p.x / 3.0, p.y / 3.0, m_geometry.m_nLevel) +
                             0.4 * ValueNoise(p.x / 1.2, p.y / 1.2, m_geometry.m_nLevel + 17);
        Rgb base = Rgb::From(palette::kStone) + Rgb{1, 1, 1} * (grain * 14.0);
        const double dRim = m_dRim * 1.25;
        if (d < dRim) {
            const QColor& toward = dLight > 0 ? palette::kStoneLight : palette::kStoneShade;
            return Mix(base, Rgb::From(toward), std::abs(dLight) * 0.85);
        }
        // A chiselled groove inside the rim makes the block read as cut stone.
        if (d < dRim + 0.9) {
            const QColor& toward = dLight > 0 ? palette::kStoneShade : palette::kStoneLight;
            return Mix(base, Rgb::From(toward), std::abs(dLight) * 0.4);
        }
        return base;
    }

    kov::BoardGeometry m_geometry;
    HexGeometry m_hex;
    CellFace m_face;
    double m_dRim;
};

} // namespace

QImage ShadeCellFace(const kov::BoardGeometry& geometry, const HexShape& shape, CellFace face)
{
    const FaceShader shader(geometry, face);
    // The shader works in the game's pixels; larger art samples it finer.
    const int nScale = shape.Scale();
    QImage image(shape.Width(), shape.Height(), QImage::Format_RGB32);
    for (int y = 0; y < shape.Height(); ++y) {
        for (int x = 0; x < shape.Width(); ++x) {
            switch (shape.At(x, y)) {
            case HexShape::Pixel::Outside:
                image.setPixel(x, y, qRgb(255, 255, 255));
                break;
            case HexShape::Pixel::Outline:
                image.setPixel(x, y, palette::kOutline.rgb());
                break;
            case HexShape::Pixel::Body: {
                Rgb sum;
                for (int sy = 0; sy < kSubsamples; ++sy) {
                    for (int sx = 0; sx < kSubsamples; ++sx) {
                        const Vec p{(x + (sx + 0.5) / kSubsamples) / nScale - 0.5,
                                    (y + (sy + 0.5) / kSubsamples) / nScale - 0.5};
                        sum = sum + shader.At(p);
                    }
                }
                image.setPixel(x, y, (sum * (1.0 / (kSubsamples * kSubsamples))).ToQRgb());
                break;
            }
            }
        }
    }
    return image;
}

} // namespace artgen
