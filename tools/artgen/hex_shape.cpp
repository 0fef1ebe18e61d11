#include "hex_shape.h"

#include <cmath>
#include <cstdlib>

namespace artgen {

CellSize CellSize::ForLevel(int nLevel)
{
    CellSize size{};
    size.nLevel = nLevel;
    size.nRadius = kLevelRadius[nLevel];
    size.nWidth = 57 - 8 * nLevel;
    size.nHeight = 43 - 6 * nLevel;
    size.nStep = size.nHeight - 1;
    size.nHalfHeight = size.nHeight / 2;
    const int nCenterX = (kClientWidth - 191) / 2;
    const int nCenterY = kClientHeight / 2;
    size.nOriginX = nCenterX - size.nWidth / 2;
    size.nOriginY = nCenterY - size.nHalfHeight;
    return size;
}

PointHit MapPoint(const CellSize& size, int X, int Y)
{
    const int dx = X - size.nOriginX;
    int j = static_cast<int>(std::floor(static_cast<double>(dx) / size.nStep));
    const int xIn = dx - j * size.nStep;

    int dy = Y - size.nOriginY;
    if (j & 1)
        dy -= size.nHalfHeight;
    int k = static_cast<int>(std::floor(static_cast<double>(dy) / size.nStep));
    const int yIn = dy - k * size.nStep;

    bool bInCell = true;
    if (xIn < size.Strip()) {
        const int t = std::abs(yIn - size.nHalfHeight);
        const int e = (2 * t + 1) / 3;
        if (xIn < e) {
            if (!(j & 1) && yIn < size.nHalfHeight)
                --k;
            else if ((j & 1) && yIn > size.nHalfHeight)
                ++k;
            --j;
        } else if (xIn == e) {
            bInCell = false;
        }
    } else if (yIn == 0) {
        bInCell = false;
    }
    return {bInCell, j, k};
}

CellKind ClassifyCell(const CellSize& size, int j, int k)
{
    const int N = size.nRadius;
    const int m = std::abs(j);
    if (j < -N || j > N || k < m / 2 - N || k > N - (m + 1) / 2)
        return CellKind::Outside;
    if (j == -N || j == N || k == m / 2 - N || k == N - (m + 1) / 2)
        return CellKind::Wall;
    return CellKind::Interior;
}

bool PointToCell(const CellSize& size, int X, int Y, int& j, int& k)
{
    const PointHit hit = MapPoint(size, X, Y);
    j = hit.j;
    k = hit.k;
    return hit.bInCell && ClassifyCell(size, j, k) == CellKind::Interior;
}

namespace {

// The shape of one particular cell, measured around its sprite with a
// margin so that a cell reaching past its sprite would be noticed.
struct MeasuredShape {
    std::vector<HexShape::Pixel> pixels;
    bool bFitsSprite = true;
};

MeasuredShape MeasureCell(const CellSize& size, int j0, int k0)
{
    const int nLeft = size.SpriteLeft(j0);
    const int nTop = size.SpriteTop(j0, k0);
    const auto isOwn = [&](int x, int y) {
        const PointHit hit = MapPoint(size, nLeft + x, nTop + y);
        return hit.bInCell && hit.j == j0 && hit.k == k0;
    };

    MeasuredShape shape;
    shape.pixels.assign(size.nWidth * size.nHeight, HexShape::Pixel::Outside);
    const int nMargin = 3;
    for (int y = -nMargin; y < size.nHeight + nMargin; ++y) {
        for (int x = -nMargin; x < size.nWidth + nMargin; ++x) {
            HexShape::Pixel pixel = HexShape::Pixel::Outside;
            if (isOwn(x, y)) {
                pixel = HexShape::Pixel::Body;
            } else if (!MapPoint(size, nLeft + x, nTop + y).bInCell
                       && (isOwn(x - 1, y) || isOwn(x + 1, y) || isOwn(x, y - 1) || isOwn(x, y + 1))) {
                pixel = HexShape::Pixel::Outline;
            }
            if (pixel == HexShape::Pixel::Outside)
                continue;
            if (x < 0 || y < 0 || x >= size.nWidth || y >= size.nHeight)
                shape.bFitsSprite = false;
            else
                shape.pixels[y * size.nWidth + x] = pixel;
        }
    }
    return shape;
}

} // namespace

HexShape HexShape::FromPointRule(const CellSize& size, std::string& strError)
{
    // Cells of both column parities, negative ones included, must agree:
    // every sheet has one mask for all of them.
    const int cells[][2] = {{0, 0}, {1, 0}, {-1, 0}, {-3, -2}, {2, 3}, {4, -1}};
    const MeasuredShape first = MeasureCell(size, cells[0][0], cells[0][1]);
    for (const auto& cell : cells) {
        const MeasuredShape shape = MeasureCell(size, cell[0], cell[1]);
        if (!shape.bFitsSprite) {
            strError = "a cell reaches beyond its sprite at level " + std::to_string(size.nLevel);
            return {};
        }
        if (shape.pixels != first.pixels) {
            strError = "cells of different columns have different shapes at level "
                + std::to_string(size.nLevel);
            return {};
        }
    }
    HexShape result;
    result.m_nWidth = size.nWidth;
    result.m_nHeight = size.nHeight;
    result.m_Pixels = first.pixels;
    return result;
}

HexShape::Pixel HexShape::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return Pixel::Outside;
    return m_Pixels[y * m_nWidth + x];
}

} // namespace artgen
