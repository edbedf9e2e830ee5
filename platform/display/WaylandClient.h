#pragma once

#include <QStringList>

struct wl_display;
struct wl_surface;

namespace lumiqo::display {

// The requests Lumiqo makes of a Wayland compositor on Qt's connection
// itself. They are in a library of their own, liblumiqo_wayland.so, beside
// the window library, loaded on the first of them on Wayland: a start on X
// maps neither it nor the Wayland client library it links.
class WaylandClient {
public:
    // GNOME's modal mark (WaylandModal.h): marks a shown window's surface
    // modal before its first frame; returns what Release lets go once it is
    // gone, nullptr where there is nothing to mark.
    virtual void* MarkModal(wl_display* display, wl_surface* surface) = 0;
    virtual void ReleaseModal(void* mark) = 0;

    // The clipboard's second data device (DisplaySelection.h): made by the
    // first call on a connection, each of these one round trip on it.
    virtual void WatchSelection(wl_display* display) = 0;
    virtual void BeginCopy(wl_display* display) = 0;
    virtual bool OffersOurCopy(wl_display* display, const QStringList& types) = 0;

protected:
    ~WaylandClient() = default;
};

// The library's one export. Its name carries the interface's version: raise
// it with any change above, so that a library of another version is refused.
#define LUMIQO_WAYLAND_CLIENT_ENTRY LumiqoWaylandClient1

// Lumiqo's Wayland client, loaded on the first call on Wayland; nullptr off
// Wayland, or when the library cannot be loaded (said once, as a warning).
WaylandClient* Wayland();

}  // namespace lumiqo::display
