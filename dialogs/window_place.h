#pragma once

#include "dialogs/window_pos.h"

class QWidget;

namespace kov {

class SaveFile;

// The Qt side of the stored window positions: Left and Top are the outer
// frame's, and the screen is the one the window is on.
void StoreWindowPlace(const QWidget& window, SaveFile& save, WindowId id);
void RestoreWindowPlace(QWidget& window, const SaveFile& save, WindowId id);

} // namespace kov
