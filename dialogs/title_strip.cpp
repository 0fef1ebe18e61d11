#include "dialogs/title_strip.h"

#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace kov {

namespace {

bool IsButton(QStyle::SubControl part)
{
    return part == QStyle::SC_TitleBarMinButton || part == QStyle::SC_TitleBarCloseButton;
}

} // namespace

void TitleStrip::AddTo(QWidget& window)
{
    auto* pStrip = new TitleStrip(window);
    const int nHeight = pStrip->height();
    if (window.layout() != nullptr) {
        QMargins margins = window.contentsMargins();
        margins.setTop(margins.top() + nHeight);
        window.setContentsMargins(margins);
        return;
    }
    for (QWidget* pChild : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (pChild != pStrip && !pChild->isWindow())
            pChild->move(pChild->pos() + QPoint(0, nHeight));
    }
    window.setFixedSize(window.minimumSize() + QSize(0, nHeight));
}

TitleStrip::TitleStrip(QWidget& window) : QWidget(&window), m_window(window)
{
    setObjectName(QStringLiteral("TitleStrip"));
    const QStyleOptionTitleBar option = Option();
    setGeometry(0, 0, window.width(), style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this));
    // Follows the window's width, title and activation.
    window.installEventFilter(this);
    show();
}

QStyleOptionTitleBar TitleStrip::Option() const
{
    QStyleOptionTitleBar option;
    option.initFrom(this);
    option.text = m_window.windowTitle();
    // The style draws a close button only beside the system menu's flag;
    // the menu's own icon is left out of the parts drawn.
    const Qt::WindowFlags flags = m_window.windowFlags();
    option.titleBarFlags = Qt::Window | Qt::WindowTitleHint;
    option.subControls = QStyle::SC_TitleBarLabel;
    if (flags & Qt::WindowMinimizeButtonHint) {
        option.titleBarFlags |= Qt::WindowMinimizeButtonHint;
        option.subControls |= QStyle::SC_TitleBarMinButton;
    }
    if (flags & Qt::WindowCloseButtonHint) {
        option.titleBarFlags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        option.subControls |= QStyle::SC_TitleBarCloseButton;
    }
    option.titleBarState = m_window.isActiveWindow() ? QStyle::State_Active : QStyle::State_None;
    if (m_pressed && IsButton(*m_pressed)) {
        option.activeSubControls = *m_pressed;
        option.state |= QStyle::State_Sunken;
    }
    return option;
}

QStyle::SubControl TitleStrip::PartAt(QPoint pt) const
{
    const QStyleOptionTitleBar option = Option();
    // The style finds a context help button where there is none to draw.
    const QStyle::SubControl part = style()->hitTestComplexControl(QStyle::CC_TitleBar, &option, pt, this);
    return (option.subControls & part) ? part : QStyle::SC_None;
}

bool TitleStrip::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::Resize:
        resize(m_window.width(), height());
        break;
    case QEvent::WindowTitleChange:
    case QEvent::ActivationChange:
        update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void TitleStrip::paintEvent(QPaintEvent* /*pEvent*/)
{
    QPainter painter(this);
    const QStyleOptionTitleBar option = Option();
    style()->drawComplexControl(QStyle::CC_TitleBar, &option, &painter, this);
}

void TitleStrip::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    m_pressed = PartAt(pEvent->position().toPoint());
    update();
}

void TitleStrip::mouseMoveEvent(QMouseEvent* /*pEvent*/)
{
    // Off the buttons a drag moves the window; the compositor does it from
    // the press it has seen, so the strip lets go of the drag here.
    if (!m_pressed || IsButton(*m_pressed))
        return;
    m_pressed.reset();
    m_window.windowHandle()->startSystemMove();
}

void TitleStrip::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton || !m_pressed)
        return;
    const QStyle::SubControl pressed = *m_pressed;
    m_pressed.reset();
    update();
    // A button acts if the release is still on it, as any button does.
    if (PartAt(pEvent->position().toPoint()) != pressed)
        return;
    if (pressed == QStyle::SC_TitleBarMinButton)
        m_window.showMinimized();
    else if (pressed == QStyle::SC_TitleBarCloseButton)
        m_window.close();
}

} // namespace kov
