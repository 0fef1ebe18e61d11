#include "hex_shape.h"

#include "game/level_table.h"

namespace artgen {

kov::BoardGeometry LevelGeometry(int nLevel)
{
    kov::BoardGeometry geometry;
    geometry.SetLevel(nLevel, kov::kLevelCount);
    return geometry;
}

namespace {

// The shape of one particular cell, measured around its sprite with a
// margin so that a cell reaching past its sprite would be noticed.
struct MeasuredShape {
    std::vector<HexShape::Pixel> pixels;
    bool bFitsSprite = true;
};

// The game's PointToCell also turns away every point outside the board's
// interior. With a radius far beyond any cell measured here only its edge
// rule is left, and that tiles the plane: the shape must not depend on
// where the board happens to end.
kov::BoardGeometry Unbounded(const kov::BoardGeometry& geometry)
{
    kov::BoardGeometry plane = geometry;
    plane.m_nRadius = 1000;
    return plane;
}

bool IsEdge(const kov::BoardGeometry& plane, int X, int Y)
{
    int j = 0;
    int k = 0;
    return !plane.PointToCell(X, Y, j, k);
}

MeasuredShape MeasureCell(const kov::BoardGeometry& plane, int j0, int k0)
{
    const kov::CellRect sprite = plane.SpriteRect(j0, k0);
    const auto isOwn = [&](int x, int y) {
        int j = 0;
        int k = 0;
        return plane.PointToCell(sprite.nLeft + x, sprite.nTop + y, j, k) && j == j0 && k == k0;
    };

    MeasuredShape shape;
    shape.pixels.assign(sprite.nWidth * sprite.nHeight, HexShape::Pixel::Outside);
    const int nMargin = 3;
    for (int y = -nMargin; y < sprite.nHeight + nMargin; ++y) {
        for (int x = -nMargin; x < sprite.nWidth + nMargin; ++x) {
            HexShape::Pixel pixel = HexShape::Pixel::Outside;
            if (isOwn(x, y)) {
                pixel = HexShape::Pixel::Body;
            } else if (IsEdge(plane, sprite.nLeft + x, sprite.nTop + y) &&
                       (isOwn(x - 1, y) || isOwn(x + 1, y) || isOwn(x, y - 1) || isOwn(x, y + 1))) {
                pixel = HexShape::Pixel::Outline;
            }
            if (pixel == HexShape::Pixel::Outside)
                continue;
            if (x < 0 || y < 0 || x >= sprite.nWidth || y >= sprite.nHeight)
                shape.bFitsSprite = false;
            else
                shape.pixels[y * sprite.nWidth + x] = pixel;
        }
    }
    return shape;
}

} // namespace

HexShape HexShape::FromPointRule(const kov::BoardGeometry& geometry, std::string& strError)
{
    const kov::BoardGeometry plane = Unbounded(geometry);
    // Cells of both column parities, negative ones included, must agree:
    // every sheet has one mask for all of them.
    const int cells[][2] = {{0, 0}, {1, 0}, {-1, 0}, {-3, -2}, {2, 3}, {4, -1}};
    const MeasuredShape first = MeasureCell(plane, cells[0][0], cells[0][1]);
    for (const auto& cell : cells) {
        const MeasuredShape shape = MeasureCell(plane, cell[0], cell[1]);
        if (!shape.bFitsSprite) {
            strError = "a cell reaches beyond its sprite at level " + std::to_string(geometry.m_nLevel);
            return {};
        }
        if (shape.pixels != first.pixels) {
            strError = "cells of different columns have different shapes at level " + std::to_string(geometry.m_nLevel);
            return {};
        }
    }
    HexShape result;
    result.m_nWidth = geometry.m_nCellWidth;
    result.m_nHeight = geometry.m_nCellHeight;
    result.m_pixels = first.pixels;
    return result;
}

HexShape HexShape::Scaled(int nScale) const
{
    HexShape result;
    result.m_nScale = m_nScale * nScale;
    result.m_nWidth = m_nWidth * nScale;
    result.m_nHeight = m_nHeight * nScale;
    result.m_pixels.reserve(static_cast<std::size_t>(result.m_nWidth) * result.m_nHeight);
    for (int y = 0; y < result.m_nHeight; ++y)
        for (int x = 0; x < result.m_nWidth; ++x)
            result.m_pixels.push_back(At(x / nScale, y / nScale));
    return result;
}

HexShape::Pixel HexShape::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return Pixel::Outside;
    return m_pixels[y * m_nWidth + x];
}

} // namespace artgen
