/*
 * Passes a window's position to and from a save's settings by window id; the window and screen
 * sizes are measured afresh at each restore.
 */
#include "records/window_place.h"

#include <QScreen>
#include <QWidget>

#include "records/save_file.h"

namespace kov {

void StoreWindowPlace(const QWidget& window, SaveFile& save, WindowId id)
{
    StoreWindowPos(save.m_Settings, id, {window.x(), window.y()});
}

void RestoreWindowPlace(QWidget& window, const SaveFile& save, WindowId id)
{
    const QSize sizeScreen = window.screen()->geometry().size();
    // Measured with the frame, since x(), y() and move() refer to the frame's corner too.
    const QSize sizeWindow = window.frameGeometry().size();
    const std::optional<WindowPos> pos = RestoreWindowPos(save.m_Settings, id, sizeWindow.width(),
                                                          sizeWindow.height(), sizeScreen.width(), sizeScreen.height());
    if (pos) {
        window.move(pos->nLeft, pos->nTop);
    }
}

} // namespace kov
