#include "dialogs/frame_place.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace kov {

namespace {

bool FrameKnown(const QWidget& window)
{
    return window.frameGeometry().size() != window.size();
}

// Waits for the first event after which the window manager's frame is
// known, places the window again with the real outer size and goes away.
// A hide before that ends the wait too: the next showing places anew.
class FrameWatcher : public QObject {
public:
    static constexpr const char* kName = "kovFrameWatcher";

    FrameWatcher(QWidget& window, FramePlacer placer) : QObject(&window), m_window(window), m_placer(std::move(placer))
    {
        setObjectName(QLatin1String(kName));
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched != &m_window)
            return false;
        if (pEvent->type() == QEvent::Hide) {
            deleteLater();
        } else if (m_window.isVisible() && FrameKnown(m_window)) {
            m_window.removeEventFilter(this);
            const QPoint pt = m_placer(m_window.frameGeometry().size());
            if (pt != m_window.frameGeometry().topLeft())
                MoveFrameTo(m_window, pt);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& m_window;
    FramePlacer m_placer;
};

} // namespace

void MoveFrameTo(QWidget& window, QPoint pt)
{
    // A native window that already exists takes the position as its
    // frame's; before that, a move counts as the frame's only while no
    // resize follows, which the settled layout rules out.
    QWindow* pHandle = window.windowHandle();
    if (pHandle != nullptr && pHandle->handle() != nullptr)
        pHandle->setFramePosition(pt);
    else
        window.move(pt);
}

QPoint CentreOn(const QWidget& window, QSize sizeOuter)
{
    const QRect rect = window.frameGeometry();
    return {rect.left() + (rect.width() - sizeOuter.width()) / 2, rect.top() + (rect.height() - sizeOuter.height()) / 2};
}

void PlaceFrame(QWidget& window, const FramePlacer& placer)
{
    // The main window takes its fixed size from its layout, which settles
    // only when shown unless asked now.
    if (window.layout() != nullptr)
        window.layout()->activate();
    // A placement made again before the frame came replaces the waiting one.
    for (QObject* pOld : window.findChildren<QObject*>(QLatin1String(FrameWatcher::kName), Qt::FindDirectChildrenOnly))
        delete pOld;
    MoveFrameTo(window, placer(window.frameGeometry().size()));
    if (!FrameKnown(window))
        new FrameWatcher(window, placer);
}

} // namespace kov
