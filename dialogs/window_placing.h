#pragma once

class QWidget;

namespace kov {

// Whether the game may put its windows where it wants and read back where
// they are. X11 lets it; Wayland leaves every window's place to the
// compositor and tells a client nothing of it.
bool PlatformPlacesWindows();

// Keeps window above owner and tied to it, so that a compositor that places
// windows itself puts it over the owner and not anywhere on the screen.
void KeepAboveOwner(QWidget& window, QWidget& owner);

} // namespace kov
