/*
 * Gives tests a render layer that draws real boards, and helpers for judging the pixels. The rig
 * loads its pictures and seeds its generator before a level can be shown, and an error from the
 * field is thrown as an exception. InkBox, BevelPixel and PanelTextRooms need no rig.
 */
#include "screen_rig.h"

#include <stdexcept>

#include "game/level_table.h"

namespace kov::test {

ScreenRig::ScreenRig(const QString& strProgramFolder, int nScale)
    : canvas(nScale), field(rng, painter, [](const std::string& strText) { throw std::runtime_error(strText); })
{
    if (pictures.LoadPictures(strProgramFolder, nScale) != PictureLoad::Loaded)
        throw std::runtime_error("the pictures did not load");
    rng.Seed(20240601);
}

void ScreenRig::ShowLevel(int nLevel)
{
    field.SetLevel(nLevel, kLevelCount);
    field.NewBoard();
}

QRect InkBox(const QImage& image, const QRect& rectSearch, QRgb background)
{
    QRect box;
    // Clipping keeps pixel() inside the image; without an overlap the loops do not run and the box
    // stays empty.
    const QRect rect = rectSearch & image.rect();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

std::optional<QRgb> BevelPixel(int x, int y, const QRect& rect, QRgb c1, QRgb c2)
{
    if (!rect.contains(x, y))
        return std::nullopt;
    // Tested first, so the top right corner goes to c2: for a 4 by 3 rect at (0, 0), (3, 0) gives
    // c2, (0, 2) gives c1 and (1, 1) nothing.
    if (x == rect.right() || (y == rect.bottom() && x > rect.left()))
        return c2;
    if (x == rect.left() || y == rect.top())
        return c1;
    return std::nullopt;
}

std::vector<QRect> PanelTextRooms()
{
    return {
        RectLTRB(446, 96, 627, 124),  // "Time:"
        RectLTRB(484, 124, 626, 154), // clock
        RectLTRB(446, 164, 627, 192), // "Rest:"
        RectLTRB(484, 192, 626, 222), // rest counter
        RectLTRB(446, 248, 627, 276), // "Level:"
        RectLTRB(472, 277, 619, 308), // level button text, descenders included
        RectLTRB(456, 329, 619, 358), // start button
        RectLTRB(456, 371, 619, 400), // exit button
    };
}

} // namespace kov::test
