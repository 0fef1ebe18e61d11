#include "dialogs/lock_wait_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "dialogs/shown_text.h"
#include "game/player_texts.h"

namespace kov {

LockWaitWindow::LockWaitWindow()
    : QLabel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("LockWaitWindow"));
    setText(ShownText(kTextLockWait));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setMargin(16);
    // Never takes the keys from the window the player is typing into.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void LockWaitWindow::WaitBegins()
{
    adjustSize();
    if (const QScreen* pScreen = QGuiApplication::primaryScreen())
        move(pScreen->availableGeometry().center() - rect().center());
    show();
    StillWaiting();
}

void LockWaitWindow::StillWaiting()
{
    // Lets the window appear and repaint, but no click or key reaches the
    // game while it is half-way through a store.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LockWaitWindow::WaitEnds() { hide(); }

} // namespace kov
