#pragma once

#include "app/Form.h"

namespace lumiqo {

// Whether a window that takes another's place must be shown before the other
// is hidden. On Wayland a hidden window's surface goes at once, while a new
// one appears only with its first frame, which under software OpenGL takes a
// few hundred milliseconds: hiding first leaves nothing of Lumiqo's on screen
// meanwhile. The same holds on X through Xwayland. On any other X server the
// new window maps at once, and hiding first keeps the old order.
bool ShowsBeforeHiding();

// Hides `outgoing` once the shown window of `incoming` has handed its first
// frame to the compositor: from the event loop, after the exposure that
// painted it. If `incoming` is unloaded first, `outgoing` stays; if no frame
// comes within two seconds, `outgoing` is hidden anyway.
void HideOnceShown(FormClass outgoing, FormClass incoming);

}  // namespace lumiqo
