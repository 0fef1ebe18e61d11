#include "pixel_glyphs.h"

#include "game/level_table.h"

#include "palette.h"

#include <QColor>

#include <vector>

namespace artgen {

namespace {

using Rows = std::vector<const char*>;

// Digits for the 25 x 19 cells of level 4: 7 x 9, strokes two pixels wide.
const Rows kMidDigits[6] = {
    {"...##..", "..###..", ".####..", "...##..", "...##..", "...##..", "...##..", "...##..", ".######"},
    {".#####.", "##...##", ".....##", "....##.", "...##..", "..##...", ".##....", "##.....", "#######"},
    {".#####.", "##...##", ".....##", ".....##", "..####.", ".....##", ".....##", "##...##", ".#####."},
    {"....##.", "...###.", "..####.", ".##.##.", "##..##.", "#######", "....##.", "....##.", "....##."},
    {"#######", "##.....", "##.....", "######.", ".....##", ".....##", ".....##", "##...##", ".#####."},
    {"..####.", ".##....", "##.....", "######.", "##...##", "##...##", "##...##", "##...##", ".#####."},
};

// Glyphs for the 17 x 13 cells of the last level. Letters name colours:
// c the count's colour, r/R flag cloth, k pole and mine, g mine sheen,
// w glint, y question mark, o flash of the blast, x the cross, p/P and l
// the faded cloth and pole of a wrong flag.
const Rows kDigits[6] = {
    {"..##.", ".###.", "..##.", "..##.", "..##.", "..##.", ".####"},
    {".###.", "##.##", "...##", "..##.", ".##..", "##...", "#####"},
    {"####.", "...##", "...##", ".###.", "...##", "...##", "####."},
    {"...##", "..###", ".#.##", "#..##", "#####", "...##", "...##"},
    {"#####", "##...", "####.", "...##", "...##", "##.##", ".###."},
    {".###.", "##...", "##...", "####.", "##.##", "##.##", ".###."},
};

const Rows kFlag = {
    "...rk..", ".rrrk..", "rrrrk..", ".RRRk..", "...Rk..", "....k..", "....k..", "...kkk.", "..kkkkk",
};

const Rows kQuestion = {
    ".yyy.", "yy.yy", "...yy", "..yy.", "..yy.", ".....", "..yy.",
};

const Rows kMine = {
    "....k....", ".k..k..k.", "..gkkkg..", "..kwkkk..", "kkkkkkkkk", "..kkkkk..", "..gkkkg..", ".k..k..k.", "....k....",
};

const Rows kBlastFlash = {
    "o..o...o..o", ".o.......o.", "...........", "o.........o", "...........",
    "o.........o", "...........", ".o.......o.", "o..o...o..o",
};

const Rows kFadedFlag = {
    "...pl..", ".pppl..", "ppppl..", ".PPPl..", "...Pl..", "....l..", "....l..", "...lll.", "..lllll",
};

// Two pixels wide: red on the pale face, it reads over the faded flag
// without hiding which picture lies under it.
const Rows kCross = {
    "xx.....xx", ".xx...xx.", "..xx.xx..", "...xxx...", "...xxx...", "..xx.xx..", ".xx...xx.", "xx.....xx",
};

QColor ColourOf(char ch, const QColor& count)
{
    switch (ch) {
    case '#':
    case 'c':
        return count;
    case 'r':
        return palette::kFlagCloth;
    case 'R':
        return palette::kFlagClothDark;
    case 'k':
        return palette::kMineBody;
    case 'g':
        return palette::kMineSheen;
    case 'w':
        return palette::kMineGlint;
    case 'y':
        return palette::kQuestion;
    case 'o':
        return palette::kBlastCore;
    case 'x':
        return palette::kCross;
    case 'p':
        return palette::kFlagClothFaded;
    case 'P':
        return palette::kFlagClothFadedDark;
    case 'l':
        return palette::kFlagPoleFaded;
    default:
        return Qt::transparent;
    }
}

// Puts the glyph in the middle of the sprite; the sprites have odd sizes,
// so glyphs of odd size sit exactly centred. A shadow colour adds a copy
// one pixel down and right under the glyph.
void Stamp(QImage& layer, const Rows& rows, const QColor& count, const QColor& shadow = Qt::transparent)
{
    const int nHeight = int(rows.size());
    const int nWidth = int(std::char_traits<char>::length(rows[0]));
    const int x0 = (layer.width() - nWidth) / 2;
    const int y0 = (layer.height() - nHeight) / 2;
    for (int nPass = shadow.alpha() ? 0 : 1; nPass < 2; ++nPass) {
        const int nShift = nPass == 0 ? 1 : 0;
        for (int y = 0; y < nHeight; ++y) {
            for (int x = 0; x < nWidth; ++x) {
                const QColor colour = ColourOf(rows[y][x], count);
                if (colour.alpha() == 0)
                    continue;
                layer.setPixelColor(x0 + x + nShift, y0 + y + nShift, nPass == 0 ? shadow : colour);
            }
        }
    }
}

} // namespace

QImage PixelGlyphLayer(const kov::BoardGeometry& geometry, Symbol symbol, int nCount)
{
    const bool bSmallest = geometry.m_nLevel == kov::kLevelCount - 1;
    const bool bSmallDigit = geometry.m_nLevel == kov::kLevelCount - 2 && symbol == Symbol::Count;
    if (!bSmallest && !bSmallDigit)
        return {};
    QImage layer(geometry.m_nCellWidth, geometry.m_nCellHeight, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    if (bSmallDigit) {
        Stamp(layer, kMidDigits[nCount - 1], palette::kCount[nCount - 1]);
        return layer;
    }
    switch (symbol) {
    case Symbol::None:
        break;
    case Symbol::Count:
        Stamp(layer, kDigits[nCount - 1], palette::kCount[nCount - 1]);
        break;
    case Symbol::Flag:
        Stamp(layer, kFlag, {});
        break;
    case Symbol::Question:
        Stamp(layer, kQuestion, {}, palette::kRaisedShade);
        break;
    case Symbol::Mine:
        Stamp(layer, kMine, {});
        break;
    case Symbol::BlastMine:
        Stamp(layer, kBlastFlash, {});
        Stamp(layer, kMine, {});
        break;
    case Symbol::WrongFlag:
        Stamp(layer, kFadedFlag, {});
        Stamp(layer, kCross, {});
        break;
    }
    return layer;
}

} // namespace artgen
