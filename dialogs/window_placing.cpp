#include "dialogs/window_placing.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace kov {

bool PlatformPlacesWindows() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void KeepAboveOwner(QWidget& window, QWidget& owner)
{
    // Both native windows must exist for the tie; the owner's may not yet
    // when the game makes its other windows before the first showing.
    window.winId();
    owner.winId();
    window.windowHandle()->setTransientParent(owner.windowHandle());
}

} // namespace kov
