#pragma once

#include <functional>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include "game/screen_buttons.h"
#include "render/blits.h"
#include "render/changed_rows.h"
#include "render/fixed_pitch_text.h"
#include "render/sprite_batch.h"
#include "render/typefaces.h"

namespace kov {

// The screen layout is written as (left, top, right, bottom) with right and
// bottom exclusive.
inline QRect RectLTRB(int nLeft, int nTop, int nRight, int nBottom)
{
    return {nLeft, nTop, nRight - nLeft, nBottom - nTop};
}

inline QRect ToQRect(const ScreenRect& rect) { return RectLTRB(rect.nLeft, rect.nTop, rect.nRight, rect.nBottom); }

// Every text of the play screen is 22 points at 96 dots per inch. It is set
// in pixels so that the screen's DPI cannot push a text out of its area.
inline constexpr int kTextPixelSize = 29;

// Bold italic at kTextPixelSize times nScale, fixed pitch or proportional.
QFont ScreenFont(bool bProportional, int nScale = 1);

// The off-screen image imgMainScreen, on which everything is drawn, and the
// visible copy, which changes only through CopyToView and PresentScreen.
// Both hold nScale device pixels for every pixel of the layout, for screens
// of that device pixel ratio; every position and rectangle given here is in
// the layout's pixels, and pictures passed in are drawn at nScale.
class ScreenCanvas {
public:
    explicit ScreenCanvas(int nScale = 1);

    int Scale() const { return m_nScale; }
    // Caught up first, so that it always shows everything drawn.
    const QImage& MainScreen()
    {
        BringUpToDate();
        return imgMainScreen;
    }
    const QImage& ViewScreen() const { return m_imgView; }
    // Told which rectangle of the visible copy changed, so that whatever
    // shows it can repaint it; bAtOnce asks for the repaint before the
    // caller goes on rather than at the next turn of the event loop.
    using ViewChangedHandler = std::function<void(const QRect& rect, bool bAtOnce)>;
    void SetViewChangedHandler(ViewChangedHandler onViewChanged);
    // A present that shows everything changed swaps the two images rather
    // than copying: the off-screen image then lacks what changed before it.
    // The next drawing copies that back first, unless CatchUp did so while
    // the game was idle; onCatchUpWanted is told after each such swap.
    void SetCatchUpWantedHandler(std::function<void()> onCatchUpWanted);
    void CatchUp();

    void FillRect(const QRect& rect, QRgb colour);
    // One-pixel frame: c1 on the whole left edge and the top edge without
    // its right corner, c2 on the whole right edge and the bottom edge
    // without its left corner. The inside is not touched.
    void DrawBevel(int x, int y, int w, int h, QRgb c1, QRgb c2);
    // Bold italic text with its top-left corner at (x, y), shadow first at
    // (x + 1, y + 1), no background. At a larger scale the glyphs are
    // rendered at the larger size, not enlarged.
    void DrawShadowText(int x, int y, const QString& strText, bool bProportional);
    void Blit(const QImage& source, const QRect& rectSource, QPoint ptDest, QPainter::CompositionMode mode);
    // BlitMasked onto the off-screen image, drawn when anything else is
    // drawn or shown.
    void BlitMasked(const QImage& source, const QRect& rectMask, const QRect& rectPicture, QPoint ptDest);

    void CopyToView(const QRect& rect);
    void PresentScreen();
    // The whole visible copy repainted at once, changed or not.
    void RepaintViewAtOnce();

private:
    // Caught up and every queued sprite drawn: before anything else is drawn.
    void BringUpToDate();
    QRect ToDevice(const QRect& rect) const;
    QPoint ToDevice(QPoint pt) const { return pt * m_nScale; }

    int m_nScale;
    QImage imgMainScreen;
    // Where the off-screen image may differ from the visible copy: outside
    // it the two are equal, so a copy leaves it out.
    ChangedRows m_changed;
    // Where the off-screen image lags behind the visible copy since the
    // last swap. Only ever one of the two holds anything: a drawing
    // catches up before it adds to m_changed.
    ChangedRows m_behind;
    SpriteBatch m_sprites;
    QImage m_imgView;
    QFont m_fontFixed;
    QFont m_fontProportional;
    FixedPitchText m_fixedText; // the clock's and the counts' face
    ViewChangedHandler m_onViewChanged;
    std::function<void()> m_onCatchUpWanted;
};

} // namespace kov
