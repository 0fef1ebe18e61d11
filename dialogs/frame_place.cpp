#include "dialogs/frame_place.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QEvent>
#include <QLayout>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "dialogs/window_placing.h"

namespace kov {

namespace {

bool FrameKnown(const QWidget& window) { return window.frameGeometry().size() != window.size(); }

// How long after a showing the window manager's frame is waited for: it
// comes within a few event rounds, later on a busy machine, and without a
// window manager never. The looks grow further apart as the wait goes on,
// so a frame that never comes costs a handful of wakeups, not one every
// few milliseconds.
constexpr int kFirstLookMs = 20;
constexpr int kLongestLookMs = 1000;
constexpr int kWaitMs = 10000;

// Waits until the window manager's frame is known, places the window again
// with the real outer size and goes away. Qt tells nobody when the frame
// arrives: a window whose client area stays put on reparenting gets no
// move, so besides the window's own events a short poll looks. A hide
// ends the wait too: the next showing places anew.
class FrameWatcher : public QObject {
public:
    static constexpr const char* kName = "kovFrameWatcher";

    FrameWatcher(QWidget& window, FramePlacer placer) : QObject(&window), m_window(window), m_placer(std::move(placer))
    {
        setObjectName(QLatin1String(kName));
        window.installEventFilter(this);
        m_poll.setSingleShot(true);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            PlaceIfFrameKnown();
            if (!m_bDone && m_waited.elapsed() < kWaitMs)
                m_poll.start(std::min(2 * m_poll.interval(), kLongestLookMs));
        });
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched != &m_window)
            return false;
        switch (pEvent->type()) {
        case QEvent::Hide:
            deleteLater();
            break;
        case QEvent::Show:
            m_waited.start();
            m_poll.start(kFirstLookMs);
            [[fallthrough]];
        case QEvent::Move:
        case QEvent::Resize:
            // Looked at once the toolkit has finished with the event: on
            // some platforms it settles the position only after the show.
            QMetaObject::invokeMethod(this, &FrameWatcher::PlaceIfFrameKnown, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void PlaceIfFrameKnown()
    {
        if (m_bDone || !m_window.isVisible() || !FrameKnown(m_window))
            return;
        m_bDone = true;
        m_poll.stop();
        m_window.removeEventFilter(this);
        const QPoint pt = m_placer(m_window.frameGeometry().size());
        if (pt != m_window.frameGeometry().topLeft())
            MoveFrameTo(m_window, pt);
        deleteLater();
    }

    QWidget& m_window;
    FramePlacer m_placer;
    bool m_bDone = false;
    QTimer m_poll;
    QElapsedTimer m_waited;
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
    return {rect.left() + (rect.width() - sizeOuter.width()) / 2,
            rect.top() + (rect.height() - sizeOuter.height()) / 2};
}

void PlaceFrame(QWidget& window, const FramePlacer& placer)
{
    // Where the compositor places every window, a move is ignored and no
    // frame is ever reported: there is nothing to wait for.
    if (!PlatformPlacesWindows())
        return;
    // A window sized by its layout (the main window, the platform's message
    // box) takes its size only when shown unless asked now; the first
    // guess at the frame is then close to the real one.
    if (window.layout() != nullptr) {
        window.layout()->activate();
        window.adjustSize();
    }
    // A placement made again before the frame came replaces the waiting one.
    for (QObject* pOld : window.findChildren<QObject*>(QLatin1String(FrameWatcher::kName), Qt::FindDirectChildrenOnly))
        delete pOld;
    MoveFrameTo(window, placer(window.frameGeometry().size()));
    if (!FrameKnown(window))
        new FrameWatcher(window, placer);
}

} // namespace kov
