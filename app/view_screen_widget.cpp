#include "app/view_screen_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace kov {

ViewScreenWidget::ViewScreenWidget(const QImage& imgView, QWidget* pParent) : QWidget(pParent), m_imgView(imgView)
{
    setFixedSize(imgView.size());
    setMouseTracking(true);
    // Every pixel comes from the image; nothing behind it needs erasing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ViewScreenWidget::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    painter.drawImage(pEvent->rect(), m_imgView, pEvent->rect());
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
