#pragma once

namespace lumiqo {

// Makes GStreamer's HTTP sources of this process follow the run's proxy
// decision: its proxy (or none, for a host it bypasses) and the proxy's
// credentials once known. Qt Multimedia keeps its pipeline to itself, so the
// sources are met as they are set up. Later calls do nothing.
void RouteMediaThroughProxy();

}  // namespace lumiqo
