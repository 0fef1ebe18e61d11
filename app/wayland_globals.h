#pragma once

namespace kov {

// Asks the compositor named by WAYLAND_DISPLAY whether it offers to draw
// window decorations itself (xdg-decoration). False when there is no
// compositor to ask or it offers none.
bool CompositorDrawsDecorations();

} // namespace kov
