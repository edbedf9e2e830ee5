#pragma once

#include "platform/MediaEngine.h"

#include <QString>

#include <gst/gst.h>

namespace lumiqo {

// The desktop's sound server when GStreamer can reach it (pulsesink, into
// PipeWire or PulseAudio), as a stream named and filed as Lumiqo's music
// whose volume is the desktop's; otherwise whatever output GStreamer finds.
GstElement* MakeAudioSink();

// Whether GStreamer has a source for the address.
bool Openable(const QString& url);

// What a user is told of a pipeline's error.
PlayFailure FailureOf(const GError* error);

// Whether the message says a stream GStreamer has no element for is audio
// (a decoder is missing) rather than something else (no audio at all).
bool LacksAudioDecoder(GstMessage* message);

}  // namespace lumiqo
