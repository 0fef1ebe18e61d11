#pragma once

#include <string>

#include "game/screen_buttons.h"

namespace kov {

enum class ButtonLook { Rest, Hover, Hidden };

// The play screen as the game flow sees it, apart from the board cells
// (those go through BoardPainter; the renderer implements both). Everything draws on the off-screen image
// except CopyToView, PresentScreen and RepaintView, which bring it to the
// visible one.
class GameScreen {
public:
    virtual ~GameScreen() = default;
    // The frame of screen button nButton (ScreenButton) in the given look.
    virtual void DrawButton(int nButton, ButtonLook look) = 0;
    // The inside of the start button reads "GIVE UP !!".
    virtual void DrawGiveUpFace() = 0;
    // The clock area repainted with strClock, off screen only.
    virtual void DrawClock(const std::string& strClock) = 0;
    // DrawClock, then the clock area copied to the visible image.
    virtual void ShowClock(const std::string& strClock) = 0;
    virtual void CopyToView(const ScreenRect& rect) = 0;
    virtual void PresentScreen() = 0;
    // Repaints the visible image at once, before the handler goes on.
    virtual void RepaintView() = 0;
};

} // namespace kov
