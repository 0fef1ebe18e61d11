#include "app/view_screen_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "render/colours.h"

namespace kov {

ViewScreenWidget::ViewScreenWidget(const QImage& imgView, int nScale, QWidget* pParent)
    : QWidget(pParent), m_imgView(imgView), m_nScale(nScale)
{
    setFixedSize(imgView.size() / nScale);
    setMouseTracking(true);
    // Every pixel comes from the image; nothing behind it needs erasing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ViewScreenWidget::UpdateChanged(const QRect& rect)
{
    m_rectPending |= rect;
    update(rect);
}

void ViewScreenWidget::RepaintPending()
{
    if (!m_rectPending.isEmpty())
        repaint(m_rectPending);
}

void ViewScreenWidget::SetMark(CellMark mark, const QPolygon& outline)
{
    QPolygon& current = m_marks[static_cast<std::size_t>(mark)];
    if (current == outline)
        return;
    UpdateAround(current);
    current = outline;
    UpdateAround(current);
}

void ViewScreenWidget::UpdateAround(const QPolygon& outline)
{
    // The pen reaches past the corners by its half width and its antialiasing.
    if (!outline.isEmpty())
        update(outline.boundingRect().adjusted(-3, -3, 3, 3));
}

void ViewScreenWidget::paintEvent(QPaintEvent* pEvent)
{
    const QRect rect = pEvent->rect();
    if (rect.contains(m_rectPending))
        m_rectPending = QRect();
    QPainter painter(this);
    // A screen whose ratio is not the composed scale (1.5 against 2) gets
    // the image scaled smoothly; at the composed scale each image pixel is
    // one device pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, devicePixelRatio() != m_nScale);
    painter.drawImage(rect, m_imgView, QRect(rect.topLeft() * m_nScale, rect.size() * m_nScale));
    // In the order of CellMark.
    static const std::array<QColor, kCellMarkCount> kMarkColours = {QColor(clCursorMark), QColor(clHintSafeMark),
                                                                    QColor(clHintMineMark)};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (std::size_t nMark = 0; nMark < m_marks.size(); ++nMark) {
        if (m_marks[nMark].isEmpty())
            continue;
        painter.setPen(QPen(kMarkColours[nMark], 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolygon(m_marks[nMark]);
    }
}

void ViewScreenWidget::mousePressEvent(QMouseEvent* pEvent)
{
    emit mousePressed(pEvent->button(), pEvent->position().toPoint());
}

void ViewScreenWidget::mouseMoveEvent(QMouseEvent* pEvent) { emit mouseMoved(pEvent->position().toPoint()); }

void ViewScreenWidget::mouseReleaseEvent(QMouseEvent* pEvent)
{
    emit mouseReleased(pEvent->button(), pEvent->position().toPoint());
}

void ViewScreenWidget::leaveEvent(QEvent* /*pEvent*/)
{
    // A pointer that leaves the image is a move to outside it, so a screen
    // button under it goes back to rest.
    emit mouseMoved(QPoint(-1, -1));
}

} // namespace kov
