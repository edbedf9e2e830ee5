#pragma once

namespace lumiqo {

// The OpenGL context that all contexts share, which the web engine takes as
// the sign that it may composite on the GPU path. Qt makes it at start-up only
// when told so before the application exists; made here on first need,
// start-up pays nothing for OpenGL. It must exist before the engine's library
// is loaded. Safe on any thread: the context is handed to the main thread,
// which owns it from then on. Without OpenGL nothing is made, and the engine
// draws in software as it does by itself.
void EnsureShareContext();

// Frees the context made here at the end of the run, after the engine's own
// clean-up. Call on the main thread before the engine's module is loaded.
void FreeShareContextAtExit();

}  // namespace lumiqo
