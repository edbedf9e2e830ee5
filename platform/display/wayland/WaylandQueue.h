#pragma once

struct wl_display;
struct wl_event_queue;
struct wl_registry_listener;

namespace lumiqo::display {

// Lists the globals of Qt's Wayland connection to `listener` (called with
// `data`) on an event queue of our own, and returns that queue once all of
// them have been heard (one round trip). What the listener binds stays on
// the queue: its events are read only in the caller's own round trips and
// dispatches, never by Qt's loop. Globals announced later are not heard.
// The queue lives as long as the connection: Qt closes it at exit.
wl_event_queue* ListGlobalsOnOwnQueue(wl_display* display, const wl_registry_listener& listener, void* data);

}  // namespace lumiqo::display
