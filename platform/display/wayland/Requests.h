#pragma once

#include <QStringList>

struct wl_display;
struct wl_surface;

namespace lumiqo::display {

// What the library's client (Client.cpp) answers with; WaylandClient.h says
// what each does.

// ModalHint.cpp
void* MarkModal(wl_display* connection, wl_surface* surface);
void ReleaseModal(void* mark);

// SelectionWatch.cpp
void WatchSelection(wl_display* connection);
void BeginCopy(wl_display* connection);
bool OffersOurCopy(wl_display* connection, const QStringList& types);

}  // namespace lumiqo::display
