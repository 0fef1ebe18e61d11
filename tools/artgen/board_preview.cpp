/*
 * Paints a sample play screen into an image of the game's client size. PlayedBoard first picks a
 * sprite column for each interior cell, then ComposePreview copies those cells and the wall from
 * the sheet, and finally a painter lays the frame, the bevels, the two pictures and the texts on
 * top. The board is random but repeatable, so two previews of the same level can be compared.
 */
#include "board_preview.h"

#include "game/level_table.h"

#include "cell_sheet.h"
#include "masked_blit.h"
#include "palette.h"

#include <QFont>
#include <QPainter>

#include <map>
#include <random>
#include <utility>

namespace artgen {

namespace {

using Cell = std::pair<int, int>;

// Only asked for interior cells, whose neighbours all lie on the board, so
// the game's index offsets never wrap into another row.
std::vector<Cell> Neighbours(const kov::BoardGeometry& geometry, int j, int k)
{
    std::vector<Cell> neighbours;
    const int nIndex = geometry.Index(j, k);
    for (const int nOffset : geometry.NeighbourOffsets(j))
        neighbours.emplace_back(geometry.ColumnOf(nIndex + nOffset), geometry.RowOf(nIndex + nOffset));
    return neighbours;
}

// Chooses a sprite column for every cell so that every kind of picture
// shows up: the left part opened with its counts, the right part covered
// with flags and marks, one mine blown up and one flag wrong.
std::map<Cell, int> PlayedBoard(const kov::BoardGeometry& geometry)
{
    const int N = geometry.m_nRadius;
    // The seed depends only on the level, and the standard fixes the numbers mt19937 yields, so a
    // level gets the same board on each run.
    std::mt19937 random(20261215u + geometry.m_nLevel);
    std::map<Cell, bool> mines;
    for (int k = -N; k <= N; ++k)
        for (int j = -N; j <= N; ++j)
            if (geometry.ClassifyCell(j, k) == kov::CellKind::Interior)
                mines[{j, k}] = (random() % 1000) < 208;

    std::map<Cell, int> columns;
    bool bBlastShown = false;
    bool bWrongFlagShown = false;
    // The map runs column by column from the left, so the blast is the leftmost opened mine. Some
    // branches below draw a random number and others do not; changing their order or conditions
    // shifts the draws for the cells after them.
    for (const auto& [cell, bMine] : mines) {
        const auto [j, k] = cell;
        int nCount = 0;
        // Wall cells have no entry in the map and count as no mine; at() alone would throw for
        // them.
        for (const Cell& n : Neighbours(geometry, j, k))
            nCount += (mines.count(n) && mines.at(n)) ? 1 : 0;
        // A slanted border between the two parts: in row k = 0 the cells with j < 0 are opened, in
        // row 6 those up to j = -3, in row -6 those up to j = 1.
        const bool bOpened = j * 3 + k < 0;
        int nColumn = kColumnCovered;
        if (bOpened && bMine) {
            nColumn = bBlastShown ? kColumnMine : kColumnBlast;
            bBlastShown = true;
        } else if (bOpened) {
            nColumn = kColumnBlank + nCount;
        } else if (bMine && random() % 3 != 0) {
            // Two covered mines in three get a flag on average; the others fall through and may
            // still get a question mark.
            nColumn = kColumnFlag;
        } else if (!bMine && !bWrongFlagShown && j > 0) {
            nColumn = kColumnWrongFlag;
            bWrongFlagShown = true;
        } else if (random() % 9 == 0) {
            nColumn = kColumnQuestion;
        }
        columns[cell] = nColumn;
    }
    return columns;
}

void DrawText(QPainter& painter, int x, int y, const QString& text, bool bProportional)
{
    QFont font(bProportional ? "IPAPGothic" : "IPAGothic");
    font.setBold(true);
    font.setItalic(true);
    font.setPixelSize(29);
    painter.setFont(font);
    const QRect box(x, y, 632 - x, 29);
    painter.setPen(palette::kTextShadow);
    painter.drawText(box.translated(1, 1), Qt::AlignLeft | Qt::AlignTop, text);
    painter.setPen(palette::kTextFace);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
}

void DrawBevel(QPainter& painter, int x, int y, int w, int h)
{
    painter.setPen(palette::kBevelDark);
    // Dark on the left and top, light on the right and bottom makes the box look sunken. The light
    // lines come second and so own the two corners they share with the dark ones.
    painter.drawLine(x, y + h - 1, x, y);
    painter.drawLine(x, y, x + w - 1, y);
    painter.setPen(palette::kBevelLight);
    painter.drawLine(x + w - 1, y, x + w - 1, y + h - 1);
    painter.drawLine(x + w - 1, y + h - 1, x, y + h - 1);
}

} // namespace

QImage ComposePreview(const QImage& sheet, const kov::BoardGeometry& geometry, const QImage& title, const QImage& logo)
{
    const int W = kov::kClientWidth;
    const int H = kov::kClientHeight;
    QImage screen(W, H, QImage::Format_RGB32);
    screen.fill(palette::kPanel);

    const std::map<Cell, int> played = PlayedBoard(geometry);
    const int N = geometry.m_nRadius;
    for (int k = -N; k <= N; ++k) {
        for (int j = -N; j <= N; ++j) {
            const kov::CellKind kind = geometry.ClassifyCell(j, k);
            if (kind == kov::CellKind::Outside)
                continue;
            // PlayedBoard holds interior cells only, so the wall has to be told apart before at()
            // is called.
            const int nColumn = kind == kov::CellKind::Wall ? kColumnWall : played.at({j, k});
            const kov::CellRect sprite = geometry.SpriteRect(j, k);
            DrawMaskedCell(screen, sheet, nColumn, sprite.nLeft, sprite.nTop);
        }
    }

    // Opened only now because the cells above are written to the image directly.
    QPainter painter(&screen);
    const int cx = geometry.m_nCenterX;
    painter.fillRect(QRect(0, 0, W, 5), palette::kFrame);
    painter.fillRect(QRect(0, H - 4, W, 4), palette::kFrame);
    painter.fillRect(QRect(0, 0, 5, H), palette::kFrame);
    // Fills everything right of the board, and the next line cuts the side panel out of it,
    // leaving a divider ten pixels wide. With a centre at 220 the divider covers x = 436 to 445
    // and the panel starts at 446.
    painter.fillRect(QRect(2 * cx - 4, 0, W - (2 * cx - 4), H), palette::kFrame);
    painter.fillRect(QRect(2 * cx + 6, 5, W - 5 - (2 * cx + 6), H - 4 - 5), palette::kPanel);
    DrawBevel(painter, 2, 2, 2 * cx - 3, H - 3);
    DrawBevel(painter, 2 * cx + 3, 2, W - 2 * cx - 5, H - 3);
    painter.drawImage(W - title.width() - 8, 7, title);
    painter.drawImage(448, 414, logo);

    // The readings are fixed samples; they are not counted from the board drawn above.
    DrawText(painter, 454, 96, "Time:", false);
    DrawText(painter, 484, 124, "01:23.45", false);
    DrawText(painter, 454, 164, "Rest:", false);
    DrawText(painter, 484, 192, "   7/ 12", false);
    DrawText(painter, 454, 248, "Level:", false);
    DrawText(painter, 474, 276, "Very Easy", true);
    DrawText(painter, 464, 328, "GIVE UP !!", true);
    DrawText(painter, 462, 370, " E  X  I  T", true);
    DrawBevel(painter, 455, 328, 165, 31);
    DrawBevel(painter, 455, 370, 165, 31);
    return screen;
}

} // namespace artgen
