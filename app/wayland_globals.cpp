/*
 * Opens a short-lived Wayland connection of its own, lets the registry listener note one interface
 * name among the announced globals, and closes it again.
 */
#include "app/wayland_globals.h"

#include <cstring>

#include <wayland-client.h>

namespace kov {

namespace {

void OnGlobal(void* pData, wl_registry* /*pRegistry*/, uint32_t /*nName*/, const char* pszInterface,
              uint32_t /*nVersion*/)
{
    if (std::strcmp(pszInterface, "zxdg_decoration_manager_v1") == 0)
        *static_cast<bool*>(pData) = true;
}

// Needed though empty: libwayland aborts on an event whose listener entry is null.
void OnGlobalRemove(void* /*pData*/, wl_registry* /*pRegistry*/, uint32_t /*nName*/) {}

constexpr wl_registry_listener kListener = {OnGlobal, OnGlobalRemove};

} // namespace

bool CompositorDrawsDecorations()
{
    wl_display* pDisplay = wl_display_connect(nullptr);
    if (pDisplay == nullptr)
        return false;
    bool bOffered = false;
    wl_registry* pRegistry = wl_display_get_registry(pDisplay);
    // Attached before the round trip, since events dispatched without a listener are lost.
    wl_registry_add_listener(pRegistry, &kListener, &bOffered);
    // One round trip brings every global the compositor has.
    if (wl_display_roundtrip(pDisplay) < 0)
        bOffered = false;
    wl_registry_destroy(pRegistry);
    wl_display_disconnect(pDisplay);
    return bOffered;
}

} // namespace kov
