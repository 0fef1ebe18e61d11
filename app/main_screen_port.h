#pragma once

#include "game/game_screen.h"

namespace kov {

class ScreenCanvas;
class ScreenPainter;
class ViewScreenWidget;

// The play screen as the game flow drives it, over the render layer and the
// visible widget.
class MainScreenPort : public GameScreen {
public:
    MainScreenPort(ScreenPainter& painter, ScreenCanvas& canvas, ViewScreenWidget& view);

    void DrawButton(int nButton, ButtonLook look) override;
    void DrawGiveUpFace() override;
    void DrawClock(const std::string& strClock) override;
    void ShowClock(const std::string& strClock) override;
    void CopyToView(const ScreenRect& rect) override;
    void PresentScreen() override;
    void RepaintView() override;
    void CaptureMouse() override;
    void ReleaseMouse() override;

private:
    ScreenPainter& m_painter;
    ScreenCanvas& m_canvas;
    ViewScreenWidget& m_view;
};

} // namespace kov
