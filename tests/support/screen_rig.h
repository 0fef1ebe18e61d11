#pragma once

#include <optional>
#include <vector>

#include <QImage>
#include <QRect>
#include <QString>

#include "game/mine_field.h"
#include "game/random15.h"
#include "render/picture_slots.h"
#include "render/screen_canvas.h"
#include "render/screen_painter.h"

namespace kov::test {

// The render layer wired as the window wires it: pictures from a program
// folder, the off-screen image, the painter and a real mine field.
struct ScreenRig {
    // Throws when the pictures do not load. nScale is the canvas's scale,
    // and the pictures are loaded for it.
    explicit ScreenRig(const QString& strProgramFolder, int nScale = 1);

    // SetLevel and NewBoard, as start-up and a level change do.
    void ShowLevel(int nLevel);

    PictureSlots pictures;
    ScreenCanvas canvas;
    ScreenPainter painter{canvas, pictures};
    Random15 rng;
    MineField field;
};

// Bounding box of every pixel of image inside rectSearch that differs from
// background; empty when there is none.
QRect InkBox(const QImage& image, const QRect& rectSearch, QRgb background);

// The colour a one-pixel bevel over rect gives (x, y): c1 on the left edge
// and the top edge without its right corner, c2 on the right edge and the
// bottom edge without its left corner; nothing for pixels off the frame.
std::optional<QRgb> BevelPixel(int x, int y, const QRect& rect, QRgb c1, QRgb c2);

// Where the panel's texts may put pixels, without the button frames.
std::vector<QRect> PanelTextRooms();

} // namespace kov::test
