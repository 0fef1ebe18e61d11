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

// The whole play screen as the game draws it: the mine field's cells from
// the current level's sheet, the frame and side panel of a new board, the
// panel's partial repaints, and the way to the visible copy. The window
// only shows that copy.
class ScreenPainter : public BoardPainter, public GameScreen {
public:
    // The pictures are loaded at the canvas's scale.
    ScreenPainter(ScreenCanvas& canvas, const PictureSlots& pictures);

    // BoardPainter. The board's geometry comes with each new board and
    // decides the sheet, the sprite rectangles and the panel's place.
    void BeginBoardScreen(const BoardGeometry& geo) override;
    // Sprite column nColumn of the current level's sheet, through the
    // sheet's mask (column 14).
    void DrawCell(int j, int k, int nColumn) override;
    void FinishBoardScreen(int nRestNum, int nMineNum) override;
    void DrawRest(int nRestNum, int nMineNum) override;

    // GameScreen
    void DrawButton(int nButton, ButtonLook look) override;
    // "GIVE UP !!" on the start button and the level button's frame hidden.
    void DrawGiveUpFace() override;
    void DrawClock(const std::string& strClock) override;
    void ShowClock(const std::string& strClock) override;
    void CopyToView(const ScreenRect& rect) override;
    void PresentScreen() override;
    void RepaintView() override;

private:
    void DrawFrameAndPanel();
    void DrawPictures();
    void DrawPanelTexts(int nRestNum, int nMineNum);
    void DrawButtons();

    ScreenCanvas& m_canvas;
    const PictureSlots& m_pictures;
    BoardGeometry m_geo;
};

} // namespace kov
