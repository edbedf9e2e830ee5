#pragma once

#include "app/Form.h"

#include <functional>

class QObject;
class QWidget;

namespace lumiqo {

// Whether a window that takes another's place must be shown before the other
// is hidden. On Wayland a hidden window's surface goes at once, while a new
// one appears only with its first frame, which under software OpenGL takes a
// few hundred milliseconds: hiding first leaves nothing of Lumiqo's on screen
// meanwhile. The same holds on X through Xwayland. On any other X server the
// new window maps at once, and hiding first keeps the old order.
bool ShowsBeforeHiding();

// Calls `then` from the event loop once the window of `shown` has handed its
// first frame to the compositor (after the exposure that painted it; at once
// when it is on screen already), or once it is hidden or destroyed before
// that, or after two seconds without a frame. Nothing is called once
// `context` is destroyed.
void OnceExposed(QWidget* shown, QObject* context, std::function<void()> then);

// Hides `outgoing` once the shown window of `incoming` has handed its first
// frame to the compositor (OnceExposed). If `incoming` is unloaded or hidden
// first, `outgoing` stays; if no frame comes within two seconds, `outgoing`
// is hidden anyway.
void HideOnceShown(FormClass outgoing, FormClass incoming);

}  // namespace lumiqo
