/*
 * Composes the play screen on the canvas's off-screen image and passes requests to show it on to
 * the canvas. A new board runs from BeginBoardScreen, which stores the geometry and clears the
 * screen, through DrawCell for the cells to FinishBoardScreen for the frame, panel, texts and
 * buttons. The stored geometry feeds the later steps, so that order matters. Later repaints touch
 * single areas, and what they draw stays off screen until a copy or present.
 */
#include "render/screen_painter.h"

#include <utility>

#include "game/level_table.h"
#include "game/player_texts.h"
#include "game/screen_buttons.h"
#include "render/colours.h"
#include "render/picture_slots.h"
#include "render/screen_canvas.h"

namespace kov {

namespace {

constexpr int kLabelX = 454;
constexpr int kTimeLabelY = 96;
constexpr int kRestLabelY = 164;
constexpr int kLevelLabelY = 248;
constexpr int kLogoX = 448;
constexpr int kLogoY = 414;
// The title is right-aligned this far from the client's right edge.
constexpr int kTitleRightGap = 8;
constexpr int kTitleY = 7;
// x offsets of the button labels from their button's left edge.
constexpr int kLevelLabelOffset = 3;
constexpr int kGiveUpLabelOffset = 9;
constexpr int kExitLabelOffset = 7;

const QString kTextClockZero = QStringLiteral("00:00.00");

// Padding keeps the text eight characters wide for counts up to 9999 and 999, so in the
// fixed-pitch face the digits hold their places: 12 and 99 give two spaces, "12/", a space and
// "99".
QString RestText(int nRestNum, int nMineNum) { return QString::asprintf("%4d/%3d", nRestNum, nMineNum); }

} // namespace

QRect ClockArea() { return RectLTRB(484, 124, 626, 154); }

QRect RestArea() { return RectLTRB(484, 192, 626, 222); }

// Both arguments are kept by reference and must outlive the painter; the pictures must be loaded
// before anything is drawn from them.
ScreenPainter::ScreenPainter(ScreenCanvas& canvas, const PictureSlots& pictures)
    : m_canvas(canvas), m_pictures(pictures)
{
}

void ScreenPainter::BeginBoardScreen(const BoardGeometry& geo)
{
    // Kept as a copy, since DrawCell, the frame and the level label read it after this call
    // returns.
    m_geo = geo;
    m_canvas.FillRect(QRect(0, 0, kClientWidth, kClientHeight), clPanel);
}

void ScreenPainter::DrawCell(int j, int k, int nColumn)
{
    const CellRect rect = m_geo.SpriteRect(j, k);
    const QImage& sheet = m_pictures.ScaledSheet(m_geo.m_nLevel);
    // Rectangles are in 1x pixels even though the sheet is the scaled one; the canvas multiplies
    // them. With cells 30 wide, column 3 starts at x 90 and the mask at scMask times 30. The
    // sprite is only queued here, and the canvas draws it before its next fill, text or copy.
    m_canvas.BlitMasked(sheet, QRect(scMask * rect.nWidth, 0, rect.nWidth, rect.nHeight),
                        QRect(nColumn * rect.nWidth, 0, rect.nWidth, rect.nHeight), QPoint(rect.nLeft, rect.nTop));
}

// The order is back to front: the panel fill would wipe out pictures, texts and buttons drawn
// before it.
void ScreenPainter::FinishBoardScreen(int nRestNum, int nMineNum)
{
    // The level menu's radio item is the window's to check, when the level
    // is set; nothing of it shows on the screen.
    DrawFrameAndPanel();
    DrawPictures();
    DrawPanelTexts(nRestNum, nMineNum);
    DrawButtons();
}

void ScreenPainter::DrawRest(int nRestNum, int nMineNum)
{
    const QRect rect = RestArea();
    m_canvas.FillRect(rect, clPanel);
    m_canvas.DrawShadowText(rect.left(), rect.top(), RestText(nRestNum, nMineNum), false);
}

void ScreenPainter::DrawClock(const std::string& strClock)
{
    const QRect rect = ClockArea();
    m_canvas.FillRect(rect, clPanel);
    m_canvas.DrawShadowText(rect.left(), rect.top(), QString::fromStdString(strClock), false);
}

// Unlike DrawClock, which changes only the off-screen image, this also brings the clock's area to
// the visible copy.
void ScreenPainter::ShowClock(const std::string& strClock)
{
    DrawClock(strClock);
    m_canvas.CopyToView(ClockArea());
}

void ScreenPainter::CopyToView(const ScreenRect& rect) { m_canvas.CopyToView(ToQRect(rect)); }

void ScreenPainter::PresentScreen() { m_canvas.PresentScreen(); }

void ScreenPainter::RepaintView() { m_canvas.RepaintViewAtOnce(); }

void ScreenPainter::DrawGiveUpFace()
{
    const QRect rectStart = ToQRect(ButtonRect(sbStart));
    // The fill stops one pixel short on each side so the start button's bevel survives while its
    // old label goes; text has no background and would otherwise overlap it.
    m_canvas.FillRect(rectStart.adjusted(1, 1, -1, -1), clPanel);
    m_canvas.DrawShadowText(rectStart.left() + kGiveUpLabelOffset, rectStart.top(),
                            QString::fromLatin1(kTextGiveUpButton), true);
    // Only the level button's frame disappears; its label is left as it was.
    DrawButton(sbLevel, ButtonLook::Hidden);
}

// Draws just the one-pixel frame, so a change of look never disturbs the label. Hover swaps the
// dark and light edges, and Hidden paints both in the panel colour.
void ScreenPainter::DrawButton(int nButton, ButtonLook look)
{
    QRgb c1 = clBevelDark;
    QRgb c2 = clBevelLight;
    if (look == ButtonLook::Hover)
        std::swap(c1, c2);
    else if (look == ButtonLook::Hidden)
        c1 = c2 = clPanel;
    const QRect rect = ToQRect(ButtonRect(nButton));
    m_canvas.DrawBevel(rect.left(), rect.top(), rect.width(), rect.height(), c1, c2);
}

void ScreenPainter::DrawFrameAndPanel()
{
    // The board area is centred on cx; everything right of it is frame and
    // panel. The frame fills come after the cells on purpose: they hide the
    // parts of the wall ring that reach past the board area.
    const int cx = m_geo.m_nCenterX;
    const int W = kClientWidth;
    const int H = kClientHeight;
    m_canvas.FillRect(RectLTRB(0, 0, W, 5), clFrame);
    m_canvas.FillRect(RectLTRB(0, H - 4, W, H), clFrame);
    m_canvas.FillRect(RectLTRB(0, 0, 5, H), clFrame);
    // With cx 220 the board area spans x 5 to 435, the frame starts at 436 and the panel at 446.
    m_canvas.FillRect(RectLTRB(2 * cx - 4, 0, W, H), clFrame);
    m_canvas.FillRect(RectLTRB(2 * cx + 6, 5, W - 5, H - 4), clPanel);
    // Drawn after the fills, which would cover them. Each bevel runs three pixels outside its
    // area: with cx 220 the left one has its edges at x 2 and 438, around an area from 5 to 435.
    m_canvas.DrawBevel(2, 2, 2 * cx - 3, H - 3, clBevelDark, clBevelLight);
    m_canvas.DrawBevel(2 * cx + 3, 2, W - 2 * cx - 5, H - 3, clBevelDark, clBevelLight);
}

void ScreenPainter::DrawPictures()
{
    // Placed by the sizes of the 1x pictures, drawn from the art of the
    // canvas's scale.
    const QRect rectTitle = m_pictures.Title().rect();
    m_canvas.Blit(m_pictures.ScaledTitle(), rectTitle,
                  QPoint(kClientWidth - rectTitle.width() - kTitleRightGap, kTitleY), QPainter::CompositionMode_Source);
    m_canvas.Blit(m_pictures.ScaledLogo(), m_pictures.Logo().rect(), QPoint(kLogoX, kLogoY),
                  QPainter::CompositionMode_Source);
}

// Fills nothing itself, so it relies on DrawFrameAndPanel having just cleared the panel. The clock
// starts at zero on each new board.
void ScreenPainter::DrawPanelTexts(int nRestNum, int nMineNum)
{
    m_canvas.DrawShadowText(kLabelX, kTimeLabelY, QString::fromLatin1(kTextTimeLabel), false);
    m_canvas.DrawShadowText(kLabelX, kRestLabelY, QString::fromLatin1(kTextRestLabel), false);
    m_canvas.DrawShadowText(kLabelX, kLevelLabelY, QString::fromLatin1(kTextLevelLabel), false);
    m_canvas.DrawShadowText(ClockArea().left(), ClockArea().top(), kTextClockZero, false);
    m_canvas.DrawShadowText(RestArea().left(), RestArea().top(), RestText(nRestNum, nMineNum), false);
}

void ScreenPainter::DrawButtons()
{
    // The entry -1 ends the table of left edges, and the index doubles as the button number.
    for (int i = 0; nButtonLeft[static_cast<std::size_t>(i)] != -1; ++i)
        DrawButton(i, ButtonLook::Rest);
    const QRect rectLevel = ToQRect(ButtonRect(sbLevel));
    const QRect rectStart = ToQRect(ButtonRect(sbStart));
    const QRect rectExit = ToQRect(ButtonRect(sbExit));
    m_canvas.DrawShadowText(rectLevel.left() + kLevelLabelOffset, rectLevel.top(),
                            QString::fromUtf8(LevelOf(m_geo.m_nLevel).pszButtonText), true);
    m_canvas.DrawShadowText(rectStart.left(), rectStart.top(), QString::fromLatin1(kTextStartButton), true);
    m_canvas.DrawShadowText(rectExit.left() + kExitLabelOffset, rectExit.top(), QString::fromLatin1(kTextExitButton),
                            true);
}

} // namespace kov
