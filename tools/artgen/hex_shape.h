#pragma once

#include <string>
#include <vector>

namespace artgen {

inline constexpr int kLevelCount = 6;
inline constexpr int kClientWidth = 632;
inline constexpr int kClientHeight = 434;
inline constexpr int kLevelRadius[kLevelCount] = {5, 6, 7, 9, 12, 18};

// The cell numbers of one level, derived exactly as the game derives them.
struct CellSize {
    int nLevel;
    int nWidth;
    int nHeight;
    int nStep;
    int nHalfHeight;
    int nRadius;
    int nOriginX;
    int nOriginY;

    static CellSize ForLevel(int nLevel);
    // Width of the left strip of a column box, where the slanted edges run.
    int Strip() const { return nWidth - nHeight; }
    int SpriteLeft(int j) const { return j * nStep + nOriginX; }
    int SpriteTop(int j, int k) const { return k * nStep + nOriginY + ((j & 1) ? nHalfHeight : 0); }
};

struct PointHit {
    bool bInCell; // false: the point lies on an edge
    int j;
    int k;
};

// The game's point-to-cell arithmetic without the interior test, so that it
// tiles the whole plane: the cell picture must match it pixel for pixel.
PointHit MapPoint(const CellSize& size, int X, int Y);

enum class CellKind { Outside, Wall, Interior };
CellKind ClassifyCell(const CellSize& size, int j, int k);

// The game's PointToCell: true only inside an interior cell, off every edge.
bool PointToCell(const CellSize& size, int X, int Y, int& j, int& k);

// Which pixels of a w x h sprite belong to the cell picture: the pixels the
// point arithmetic gives to the cell, plus the edge pixels that touch them
// (the outline, shared with the neighbours; whoever is drawn last owns it).
class HexShape {
public:
    enum class Pixel : unsigned char { Outside, Body, Outline };

    // Derives the shape from MapPoint; returns an empty shape and fills
    // strError when the cells of both column parities disagree or a cell
    // reaches beyond its sprite.
    static HexShape FromPointRule(const CellSize& size, std::string& strError);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    bool IsEmpty() const { return m_Pixels.empty(); }
    Pixel At(int x, int y) const;
    bool Contains(int x, int y) const { return At(x, y) != Pixel::Outside; }

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<Pixel> m_Pixels;
};

} // namespace artgen
