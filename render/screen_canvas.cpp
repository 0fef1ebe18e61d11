#include "render/screen_canvas.h"

#include <utility>

#include "game/level_table.h"
#include "render/colours.h"

namespace kov {

QFont ScreenFont(bool bProportional)
{
    QFont font(QString::fromLatin1(bProportional ? kProportionalFace : kFixedFace));
    font.setStyleHint(bProportional ? QFont::SansSerif : QFont::Monospace);
    font.setPixelSize(kTextPixelSize);
    font.setBold(true);
    font.setItalic(true);
    // Shadow and face are meant as two exact colours; smoothed edges would
    // blend them with each other and with the panel.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void BlitClipped(QPainter& painter, const QImage& source, const QRect& rectSource, QPoint ptDest,
                 QPainter::CompositionMode mode)
{
    const QRect rectTarget(0, 0, painter.device()->width(), painter.device()->height());
    // Clip against the source first and move the destination along, then
    // against the destination and move the source along.
    const QRect rectInSource = rectSource & source.rect();
    ptDest += rectInSource.topLeft() - rectSource.topLeft();
    const QRect rectDest = QRect(ptDest, rectInSource.size()) & rectTarget;
    if (rectDest.isEmpty())
        return;
    const QRect rectFrom(rectInSource.topLeft() + (rectDest.topLeft() - ptDest), rectDest.size());
    painter.setCompositionMode(mode);
    painter.drawImage(rectDest.topLeft(), source, rectFrom);
}

ScreenCanvas::ScreenCanvas()
    : imgMainScreen(kClientWidth, kClientHeight, QImage::Format_RGB32),
      m_imgView(kClientWidth, kClientHeight, QImage::Format_RGB32),
      m_fontFixed(ScreenFont(false)),
      m_fontProportional(ScreenFont(true))
{
    imgMainScreen.fill(Qt::black);
    m_imgView.fill(Qt::black);
}

void ScreenCanvas::SetViewChangedHandler(std::function<void(const QRect&)> onViewChanged)
{
    m_onViewChanged = std::move(onViewChanged);
}

void ScreenCanvas::FillRect(const QRect& rect, QRgb colour)
{
    QPainter painter(&imgMainScreen);
    painter.fillRect(rect, QColor(colour));
}

void ScreenCanvas::DrawBevel(int x, int y, int w, int h, QRgb c1, QRgb c2)
{
    // Filled one-pixel strips rather than lines: which end points a line
    // includes differs between platforms, and the corners must be exact.
    const int nRight = x + w - 1;
    const int nBottom = y + h - 1;
    QPainter painter(&imgMainScreen);
    painter.fillRect(QRect(x, y, 1, h), QColor(c1));
    painter.fillRect(QRect(x, y, w - 1, 1), QColor(c1));
    painter.fillRect(QRect(nRight, y, 1, h), QColor(c2));
    painter.fillRect(QRect(x + 1, nBottom, w - 1, 1), QColor(c2));
}

void ScreenCanvas::DrawShadowText(int x, int y, const QString& strText, bool bProportional)
{
    QPainter painter(&imgMainScreen);
    painter.setFont(bProportional ? m_fontProportional : m_fontFixed);
    // QPainter places text on its baseline; the layout gives top-left corners.
    const int nBaseline = y + painter.fontMetrics().ascent();
    painter.setPen(QColor(clTextShadow));
    painter.drawText(x + 1, nBaseline + 1, strText);
    painter.setPen(QColor(clTextFace));
    painter.drawText(x, nBaseline, strText);
}

void ScreenCanvas::Blit(const QImage& source, const QRect& rectSource, QPoint ptDest,
                        QPainter::CompositionMode mode)
{
    QPainter painter(&imgMainScreen);
    BlitClipped(painter, source, rectSource, ptDest, mode);
}

void ScreenCanvas::BlitMasked(const QImage& source, const QRect& rectMask, const QRect& rectPicture, QPoint ptDest)
{
    // One painter for both passes: a new board makes two thousand of them.
    QPainter painter(&imgMainScreen);
    BlitClipped(painter, source, rectMask, ptDest, QPainter::RasterOp_SourceOrDestination);
    BlitClipped(painter, source, rectPicture, ptDest, QPainter::RasterOp_SourceAndDestination);
}

void ScreenCanvas::CopyToView(const QRect& rect)
{
    const QRect rectOnScreen = rect & imgMainScreen.rect();
    if (rectOnScreen.isEmpty())
        return;
    QPainter painter(&m_imgView);
    BlitClipped(painter, imgMainScreen, rectOnScreen, rectOnScreen.topLeft(), QPainter::CompositionMode_Source);
    if (m_onViewChanged)
        m_onViewChanged(rectOnScreen);
}

void ScreenCanvas::PresentScreen()
{
    CopyToView(imgMainScreen.rect());
}

} // namespace kov
