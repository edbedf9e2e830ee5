#pragma once

namespace lumiqo::display {

// The window system Qt opened: X (its xcb platform) or Wayland (its
// "wayland" platforms, "wayland-egl" among them). Neither offscreen or
// minimal.
bool OnX();
bool OnWayland();

// Whether the X server Qt is connected to is a Wayland compositor's Xwayland,
// whose windows reach the screen as Wayland surfaces do. False off X.
bool ThroughXwayland();

}  // namespace lumiqo::display
