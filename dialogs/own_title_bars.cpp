#include "dialogs/own_title_bars.h"

#include <QApplication>
#include <QEvent>

#include "dialogs/title_strip.h"

namespace kov {

namespace {

// A window of its own with a title, as a desktop would frame it: not a
// menu, tool tip or the lock's frameless notice.
bool WantsTitleBar(const QWidget& widget)
{
    const Qt::WindowType type = widget.windowType();
    const Qt::WindowFlags flags = widget.windowFlags();
    return widget.isWindow() && (type == Qt::Window || type == Qt::Dialog) && (flags & Qt::WindowTitleHint) &&
           !(flags & Qt::FramelessWindowHint);
}

} // namespace

OwnTitleBars::OwnTitleBars(QApplication& app) { app.installEventFilter(this); }

bool OwnTitleBars::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A widget is polished again when it turns out to be of a class derived
    // from the one first polished; it keeps the strip it has.
    if (pEvent->type() == QEvent::Polish && pWatched->isWidgetType()) {
        auto* pWidget = static_cast<QWidget*>(pWatched);
        if (WantsTitleBar(*pWidget) &&
            pWidget->findChild<TitleStrip*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
            TitleStrip::AddTo(*pWidget);
    }
    return QObject::eventFilter(pWatched, pEvent);
}

} // namespace kov
