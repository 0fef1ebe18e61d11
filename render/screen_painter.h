#pragma once

#include <QRect>
#include <QString>

#include "game/board_geometry.h"
#include "game/game_screen.h"
#include "game/mine_field.h"

namespace kov {

class PictureSlots;
class ScreenCanvas;

// Clock area and rest area of the side panel: each repaint fills the area
// and draws its text again, since text is drawn without a background.
QRect ClockArea();
QRect RestArea();

// Draws the play screen on the off-screen image: the cells from the current
// level's sheet, the frame and side panel of a new board, and the panel's
// partial repaints.
class ScreenPainter : public BoardPainter {
public:
    ScreenPainter(ScreenCanvas& canvas, const PictureSlots& pictures);

    // The geometry whose level, sprite rectangles and centre are drawn; it
    // belongs to the mine field, which is built after the painter.
    void AttachGeometry(const BoardGeometry& geo) { m_pGeo = &geo; }

    void BeginBoardScreen() override;
    // Sprite column nColumn of the current level's sheet, through the
    // sheet's mask (column 14).
    void DrawCell(int j, int k, int nColumn) override;
    void FinishBoardScreen(int nRestNum, int nMineNum) override;
    void DrawRest(int nRestNum, int nMineNum) override;

    // Clock area repainted with strClock; ShowClock also copies it to view.
    void DrawClock(const QString& strClock);
    void ShowClock(const QString& strClock);
    // "GIVE UP !!" on the start button and the level button's frame hidden.
    void DrawGiveUpFace();
    // Frame of screen button nButton (ScreenButton) in the given look.
    void DrawButton(int nButton, ButtonLook look);

private:
    void DrawFrameAndPanel();
    void DrawPictures();
    void DrawPanelTexts(int nRestNum, int nMineNum);
    void DrawButtons();

    ScreenCanvas& m_canvas;
    const PictureSlots& m_pictures;
    const BoardGeometry* m_pGeo = nullptr;
};

} // namespace kov
