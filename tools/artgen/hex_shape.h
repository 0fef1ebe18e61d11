#pragma once

#include "game/board_geometry.h"

#include <string>
#include <vector>

namespace artgen {

// The geometry the game itself uses for one level, so that the pictures
// are cut to the very arithmetic that will place them and pick them.
kov::BoardGeometry LevelGeometry(int nLevel);

// Which pixels of a cell sprite belong to the cell picture: the pixels the
// game's point arithmetic gives to the cell, plus the edge pixels that touch
// them (the outline, shared with the neighbours; whoever is drawn last owns
// it).
class HexShape {
public:
    enum class Pixel : unsigned char { Outside, Body, Outline };

    // Returns an empty shape and fills strError when the cells of both
    // column parities disagree or a cell reaches beyond its sprite.
    static HexShape FromPointRule(const kov::BoardGeometry& geometry, std::string& strError);

    // The shape for art drawn nScale times larger: every pixel a block of
    // nScale x nScale, so that a device pixel (x, y) belongs to the cell the
    // game finds at (x / nScale, y / nScale), and clicks and pictures agree.
    HexShape Scaled(int nScale) const;

    // Device pixels per pixel of the game's geometry.
    int Scale() const { return m_nScale; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    bool IsEmpty() const { return m_pixels.empty(); }
    Pixel At(int x, int y) const;
    bool Contains(int x, int y) const { return At(x, y) != Pixel::Outside; }

private:
    int m_nScale = 1;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<Pixel> m_pixels;
};

} // namespace artgen
