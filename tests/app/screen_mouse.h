#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>

#include "app/view_screen_widget.h"
#include "game/board_geometry.h"

namespace kov::test {

// A mouse event on the play screen at pt, as the window system hands it
// over: a press holds its button, a move or a release holds none.
inline void SendMouse(ViewScreenWidget& screen, QEvent::Type type, Qt::MouseButton button, QPoint pt)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(pt), screen.mapToGlobal(QPointF(pt)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&screen, &event);
}

// A player's click: the pointer comes to pt, then the button goes down and up.
inline void ClickMouse(ViewScreenWidget& screen, Qt::MouseButton button, QPoint pt)
{
    SendMouse(screen, QEvent::MouseMove, Qt::NoButton, pt);
    SendMouse(screen, QEvent::MouseButtonPress, button, pt);
    SendMouse(screen, QEvent::MouseButtonRelease, button, pt);
}

// The middle of cell nIndex on the play screen.
inline QPoint CellCentre(const BoardGeometry& geo, int nIndex)
{
    const CellRect rect = geo.SpriteRect(geo.ColumnOf(nIndex), geo.RowOf(nIndex));
    return {rect.nLeft + geo.m_nHalfWidth, rect.nTop + geo.m_nHalfHeight};
}

} // namespace kov::test
