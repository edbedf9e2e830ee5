/*
 * Asks the display server whether it offers this process's copy, choosing the way by the platform
 * Qt opened. On X it compares the CLIPBOARD owner with this connection's own ids; on Wayland it
 * passes Qt's connection to the loaded client. BeginCopy comes before a copy and OffersOurCopy
 * after it, with BeginCopy's type name in the list.
 */
#include "platform/display/DisplaySelection.h"

#include "platform/display/NativeHandles.h"
#include "platform/display/WaylandClient.h"
#include "platform/display/WindowSystem.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstring>

namespace lumiqo::display_selection {
namespace {

bool XOwnsOurClipboard()
{
    xcb_connection_t* connection = display::XConnection();
    if (!connection)
        return false;
    static const char kName[] = "CLIPBOARD";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(kName), kName), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    free(atom);
    if (!owner)
        return false;
    // Every window this connection made carries its resource base.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // The bits outside the mask name the client: with base 0x1c00000 and mask 0x1fffff, owner
    // 0x1c00007 reduces to 0x1c00000 and is ours. XCB_NONE means nobody owns the selection.
    const bool ours = owner->owner != XCB_NONE && (owner->owner & ~setup->resource_id_mask) == setup->resource_id_base;
    free(owner);
    return ours;
}

}  // namespace

void WatchFromStart()
{
    if (display::WaylandClient* wayland = display::Wayland())
        wayland->WatchSelection(display::WaylandDisplay());
}

QString BeginCopy()
{
    if (!display::OnWayland())
        return QString();
    if (display::WaylandClient* wayland = display::Wayland())
        wayland->BeginCopy(display::WaylandDisplay());
    // The count tells this run's copies apart, the process id those of other running instances:
    // process 4120 names its first copy application/x-lumiqo-copy-4120-1.
    static unsigned copies = 0;
    return QStringLiteral("application/x-lumiqo-copy-%1-%2").arg(QCoreApplication::applicationPid()).arg(++copies);
}

bool OffersOurCopy(const QStringList& types)
{
    if (display::OnX())
        return XOwnsOurClipboard();
    if (display::OnWayland()) {
        display::WaylandClient* wayland = display::Wayland();
        return wayland && wayland->OffersOurCopy(display::WaylandDisplay(), types);
    }
    return true;
}

}  // namespace lumiqo::display_selection
