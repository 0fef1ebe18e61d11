#include "dialogs/window_place.h"

#include <QScreen>
#include <QWidget>

#include "dialogs/frame_place.h"
#include "dialogs/window_placing.h"
#include "records/save_file.h"

namespace kov {

void StoreWindowPlace(const QWidget& window, SaveFile& save, WindowId id)
{
    // A window the game cannot read the place of keeps the stored one.
    if (!PlatformPlacesWindows())
        return;
    const QPoint ptFrame = window.frameGeometry().topLeft();
    StoreWindowPos(save.m_Settings, id, {ptFrame.x(), ptFrame.y()});
}

void RestoreWindowPlace(QWidget& window, const SaveFile& save, WindowId id)
{
    if (!PlatformPlacesWindows())
        return;
    const QSize sizeScreen = window.screen()->geometry().size();
    if (!RestoreWindowPos(save.m_Settings, id, 0, 0, sizeScreen.width(), sizeScreen.height()))
        return;
    // The copy of the settings is taken now: the window shows where the
    // file said when it opened, even if the bytes change while it is open.
    PlaceFrame(window, [settings = save.m_Settings, id, sizeScreen](QSize sizeOuter) {
        const std::optional<WindowPos> pos = RestoreWindowPos(settings, id, sizeOuter.width(), sizeOuter.height(),
                                                              sizeScreen.width(), sizeScreen.height());
        return QPoint(pos->nLeft, pos->nTop);
    });
}

} // namespace kov
