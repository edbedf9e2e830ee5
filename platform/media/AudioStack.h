#pragma once

namespace lumiqo {

// Starts GStreamer once for the process (its plugins read from the registry
// it keeps). Safe from any thread; a start under way on another thread is
// waited for.
void StartAudioStack();

// Starts it on a worker thread, because the user is about to play.
void StartAudioStackInBackground();

}  // namespace lumiqo
