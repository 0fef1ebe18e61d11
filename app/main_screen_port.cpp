#include "app/main_screen_port.h"

#include "app/view_screen_widget.h"
#include "render/screen_canvas.h"
#include "render/screen_painter.h"

namespace kov {

MainScreenPort::MainScreenPort(ScreenPainter& painter, ScreenCanvas& canvas, ViewScreenWidget& view)
    : m_painter(painter), m_canvas(canvas), m_view(view)
{
}

void MainScreenPort::DrawButton(int nButton, ButtonLook look)
{
    m_painter.DrawButton(nButton, look);
}

void MainScreenPort::DrawGiveUpFace()
{
    m_painter.DrawGiveUpFace();
}

void MainScreenPort::DrawClock(const std::string& strClock)
{
    m_painter.DrawClock(QString::fromStdString(strClock));
}

void MainScreenPort::ShowClock(const std::string& strClock)
{
    m_painter.ShowClock(QString::fromStdString(strClock));
}

void MainScreenPort::CopyToView(const ScreenRect& rect)
{
    m_canvas.CopyToView(ToQRect(rect));
}

void MainScreenPort::PresentScreen()
{
    m_canvas.PresentScreen();
}

void MainScreenPort::RepaintView()
{
    m_view.repaint();
}

// Qt reports the pointer leaving the visible image by itself (the widget
// turns its leave event into a move outside), so no grab is needed; a grab
// would also hold the mouse away from the modal boxes a button opens.
void MainScreenPort::CaptureMouse() {}

void MainScreenPort::ReleaseMouse() {}

} // namespace kov
