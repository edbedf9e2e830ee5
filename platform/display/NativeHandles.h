#pragma once

class QWindow;
struct wl_display;
struct wl_surface;
struct xcb_connection_t;

namespace lumiqo::display {

// The handles of Qt's own connection to the display server and of its
// windows, for the few requests Lumiqo makes on that connection itself.
// Each is nullptr where Qt's platform has no such handle (another window
// system, offscreen) or has not made it yet.

// Qt's Wayland connection.
wl_display* WaylandDisplay();

// A window's Wayland surface: there from show() on, before its first frame.
wl_surface* WaylandSurface(QWindow* window);

// Qt's X connection.
xcb_connection_t* XConnection();

}  // namespace lumiqo::display
