#pragma once

typedef struct _GstElement GstElement;

namespace lumiqo {

// Gives an HTTP source of the player the run's proxy decision as its own
// properties: its proxy (or none, for a host it bypasses) and the proxy's
// credentials once known. GStreamer's source reads http_proxy by itself and
// knows nothing of no_proxy or the desktop. Sources without a proxy are
// left alone.
void RouteThroughProxy(GstElement* source);

}  // namespace lumiqo
