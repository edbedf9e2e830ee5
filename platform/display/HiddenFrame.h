#pragma once

class QWindow;

namespace lumiqo::display {

// Lets Qt compose frames of `window` into its native window while that stays
// unmapped. Qt composes a window only after its platform has reported a first
// expose; this reports one in which nothing is exposed, so Qt holds the window
// hidden as before but composes what it is asked to flush. The first frame a
// window composes makes its compositing resources (the backing store's
// texture, the shader pipelines, the drawable behind the OpenGL context), a
// few milliseconds that its first show would otherwise spend before anything
// appears. Only on X, where drawing into an unmapped window shows nothing and
// asks the server for no map; elsewhere (Wayland, where a surface given
// content is a surface shown, or Qt's offscreen platform) it does nothing and
// returns false. The window must have its native window made and not be
// visible.
bool AllowComposingHidden(QWindow* window);

}  // namespace lumiqo::display
