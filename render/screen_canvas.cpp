#include "render/screen_canvas.h"

#include <cstring>
#include <utility>

#include "game/level_table.h"
#include "render/colours.h"

namespace kov {

QFont ScreenFont(bool bProportional, int nScale)
{
    QFont font(QString::fromLatin1(bProportional ? kProportionalFace : kFixedFace));
    font.setStyleHint(bProportional ? QFont::SansSerif : QFont::Monospace);
    font.setPixelSize(kTextPixelSize * nScale);
    font.setBold(true);
    font.setItalic(true);
    // Shadow and face are meant as two exact colours; smoothed edges would
    // blend them with each other and with the panel.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

namespace {

// Copies each span rows holds inside rect from one image to the other, of
// the same size and format, so a row sits at the same offset in both.
// Returns the rectangle around what it copied.
QRect CopyRows(QImage& to, const QImage& from, ChangedRows& rows, const QRect& rect, int nScale)
{
    const uchar* const pFrom = from.constBits();
    uchar* const pTo = to.bits();
    const qsizetype nStride = from.bytesPerLine();
    return rows.Take(rect, [=](int y, int nLeft, int nRight) {
        const auto nBytes = static_cast<std::size_t>((nRight - nLeft) * nScale) * sizeof(QRgb);
        for (int nRow = y * nScale; nRow < (y + 1) * nScale; ++nRow) {
            const qsizetype nOffset = nRow * nStride + static_cast<qsizetype>(nLeft * nScale) * sizeof(QRgb);
            std::memcpy(pTo + nOffset, pFrom + nOffset, nBytes);
        }
    });
}

const QRect kWholeLayout(0, 0, kClientWidth, kClientHeight);

} // namespace

ScreenCanvas::ScreenCanvas(int nScale)
    : m_nScale(nScale), imgMainScreen(kClientWidth * nScale, kClientHeight * nScale, QImage::Format_RGB32),
      m_changed(kClientWidth, kClientHeight), m_behind(kClientWidth, kClientHeight),
      m_imgView(imgMainScreen.size(), QImage::Format_RGB32), m_fontFixed(ScreenFont(false, nScale)),
      m_fontProportional(ScreenFont(true, nScale)), m_fixedText(m_fontFixed)
{
    imgMainScreen.fill(Qt::black);
    m_imgView.fill(Qt::black);
}

QRect ScreenCanvas::ToDevice(const QRect& rect) const { return {rect.topLeft() * m_nScale, rect.size() * m_nScale}; }

void ScreenCanvas::SetViewChangedHandler(ViewChangedHandler onViewChanged)
{
    m_onViewChanged = std::move(onViewChanged);
}

void ScreenCanvas::SetCatchUpWantedHandler(std::function<void()> onCatchUpWanted)
{
    m_onCatchUpWanted = std::move(onCatchUpWanted);
}

void ScreenCanvas::CatchUp()
{
    if (!m_behind.IsEmpty())
        CopyRows(imgMainScreen, m_imgView, m_behind, kWholeLayout, m_nScale);
}

void ScreenCanvas::BringUpToDate()
{
    CatchUp();
    m_sprites.DrawOn(imgMainScreen);
}

void ScreenCanvas::FillRect(const QRect& rect, QRgb colour)
{
    BringUpToDate();
    m_changed.Add(rect);
    QPainter painter(&imgMainScreen);
    painter.fillRect(ToDevice(rect), QColor(colour));
}

void ScreenCanvas::DrawBevel(int x, int y, int w, int h, QRgb c1, QRgb c2)
{
    BringUpToDate();
    // Filled one-pixel strips rather than lines: which end points a line
    // includes differs between platforms, and the corners must be exact.
    const int nRight = x + w - 1;
    const int nBottom = y + h - 1;
    m_changed.Add(QRect(x, y, w, h));
    QPainter painter(&imgMainScreen);
    painter.fillRect(ToDevice(QRect(x, y, 1, h)), QColor(c1));
    painter.fillRect(ToDevice(QRect(x, y, w - 1, 1)), QColor(c1));
    painter.fillRect(ToDevice(QRect(nRight, y, 1, h)), QColor(c2));
    painter.fillRect(ToDevice(QRect(x + 1, nBottom, w - 1, 1)), QColor(c2));
}

void ScreenCanvas::DrawShadowText(int x, int y, const QString& strText, bool bProportional)
{
    BringUpToDate();
    // Italic glyphs and the shadow reach past the advance and the line; the
    // whole band of the line is safe for any text the screen draws.
    m_changed.Add(QRect(0, y - kTextPixelSize, kClientWidth, 3 * kTextPixelSize));
    QPainter painter(&imgMainScreen);
    painter.setFont(bProportional ? m_fontProportional : m_fontFixed);
    // QPainter places text on its baseline; the layout gives top-left corners.
    const QPoint pt = ToDevice(QPoint(x, y));
    const int nBaseline = pt.y() + painter.fontMetrics().ascent();
    const auto fnDraw = [&](int nLeft, int nBaseLine) {
        if (bProportional)
            painter.drawText(nLeft, nBaseLine, strText);
        else
            m_fixedText.Draw(painter, QPointF(nLeft, nBaseLine), strText);
    };
    painter.setPen(QColor(clTextShadow));
    fnDraw(pt.x() + m_nScale, nBaseline + m_nScale);
    painter.setPen(QColor(clTextFace));
    fnDraw(pt.x(), nBaseline);
}

void ScreenCanvas::Blit(const QImage& source, const QRect& rectSource, QPoint ptDest, QPainter::CompositionMode mode)
{
    BringUpToDate();
    m_changed.Add(QRect(ptDest, rectSource.size()));
    QPainter painter(&imgMainScreen);
    BlitClipped(painter, source, ToDevice(rectSource), ToDevice(ptDest), mode);
}

void ScreenCanvas::BlitMasked(const QImage& source, const QRect& rectMask, const QRect& rectPicture, QPoint ptDest)
{
    CatchUp();
    m_changed.Add(QRect(ptDest, rectMask.size()) | QRect(ptDest, rectPicture.size()));
    m_sprites.Add(source, ToDevice(rectMask), ToDevice(rectPicture), ToDevice(ptDest));
}

void ScreenCanvas::CopyToView(const QRect& rect)
{
    if (m_changed.IsEmpty())
        return;
    m_sprites.DrawOn(imgMainScreen);
    const QRect rectChanged = m_changed.Bounds();
    // A present that shows everything changed would leave the two images
    // equal: swapping them costs nothing, where a copy of a big click at 3x
    // moves megabytes while the player waits. The rows the off-screen image
    // then lacks are the ones just shown; m_behind is empty, since drawing
    // caught up before it changed anything.
    const bool bSwap = rect.contains(rectChanged);
    QRect rectShown = rectChanged;
    if (bSwap) {
        m_imgView.swap(imgMainScreen);
        std::swap(m_changed, m_behind);
    } else {
        rectShown = CopyRows(m_imgView, imgMainScreen, m_changed, rect, m_nScale);
    }
    // Only what changed is repainted: at 3x the whole screen is ten
    // megabytes for the window system to take in.
    if (m_onViewChanged && !rectShown.isEmpty())
        m_onViewChanged(rectShown, false);
    if (bSwap && m_onCatchUpWanted)
        m_onCatchUpWanted();
}

void ScreenCanvas::PresentScreen() { CopyToView(kWholeLayout); }

void ScreenCanvas::RepaintViewAtOnce()
{
    if (m_onViewChanged)
        m_onViewChanged(kWholeLayout, true);
}

} // namespace kov
