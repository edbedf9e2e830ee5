#include "platform/display/wayland/WaylandQueue.h"

#include <wayland-client.h>

namespace lumiqo::display {

wl_event_queue* ListGlobalsOnOwnQueue(wl_display* display, const wl_registry_listener& listener, void* data)
{
    wl_event_queue* queue = wl_display_create_queue(display);
    // A registry made through a wrapper of the display is on the wrapper's
    // queue, and so is all it binds; Qt's own display proxy stays on Qt's.
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    wl_registry_add_listener(registry, &listener, data);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    return queue;
}

}  // namespace lumiqo::display
