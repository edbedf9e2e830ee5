#include "platform/display/wayland/Requests.h"

#include "platform/display/wayland/WaylandQueue.h"

#include <QtGlobal>

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace lumiqo::display {
namespace {

// GNOME's compositor places a Wayland window that has a parent as it places
// any other, clear of the windows already there, unless the window says it
// is a modal dialog: then it centres it over its parent, as it does for X
// dialogs. Qt's client says so only through the dialog protocol of later
// compositors (Qt 6.8 on); on those before, the compositor's own shell
// extension is the one way, its surface's set_modal, which must come after
// the window exists and before its first frame.
//
// The extension's interfaces up to version 4, as the compositor defines
// them; of them only get_gtk_surface, set_modal and release are sent.
extern const wl_interface kGtkSurface;
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_interface* kGetSurfaceTypes[] = {&kGtkSurface, &wl_surface_interface};
const wl_interface* kBellTypes[] = {&kGtkSurface};
const wl_message kShellRequests[] = {
    {"get_gtk_surface", "no", kGetSurfaceTypes},
    {"set_startup_id", "?s", kNoTypes},
    {"system_bell", "?o", kBellTypes},
    {"notify_launch", "3s", kNoTypes},
};
const wl_message kShellEvents[] = {{"capabilities", "u", kNoTypes}};
const wl_interface kGtkShell = {"gtk_shell1", 4, 4, kShellRequests, 1, kShellEvents};
const wl_message kSurfaceRequests[] = {
    {"set_dbus_properties", "?s?s?s?s?s?s", kNoTypes},
    {"set_modal", "", kNoTypes},
    {"unset_modal", "", kNoTypes},
    {"present", "u", kNoTypes},
    {"request_focus", "3?s", kNoTypes},
    {"release", "4", kNoTypes},
};
const wl_message kSurfaceEvents[] = {
    {"configure", "a", kNoTypes},
    {"configure_edges", "2a", kNoTypes},
};
const wl_interface kGtkSurface = {"gtk_surface1", 4, 6, kSurfaceRequests, 2, kSurfaceEvents};
constexpr uint32_t kGetGtkSurface = 0;
constexpr uint32_t kSetModal = 1;
constexpr uint32_t kRelease = 5;
constexpr uint32_t kReleaseSince = 4;

// The extension bound on Qt's connection with a queue of our own: its
// surfaces' events are dropped there (no listener wants them), never seen by
// Qt's loop.
class ModalHint {
public:
    explicit ModalHint(wl_display* connection) : display_(connection)
    {
        queue_ = ListGlobalsOnOwnQueue(display_, kRegistryListener, this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // Qt marks its modal windows itself through the dialog protocol.
        if (dialogProtocol_ && shell_) {
            wl_proxy_destroy(shell_);
            shell_ = nullptr;
        }
#endif
    }
    // Never destroyed: Qt closes the connection at exit, and with it these.

    // Marks the shown window modal; returns what to let go once it is gone.
    wl_proxy* Mark(wl_surface* surface)
    {
        if (!shell_ || !surface)
            return nullptr;
        // What the compositor sent to earlier boxes' surfaces.
        wl_display_dispatch_queue_pending(display_, queue_);
        const uint32_t version = wl_proxy_get_version(shell_);
        wl_proxy* gtkSurface =
            wl_proxy_marshal_flags(shell_, kGetGtkSurface, &kGtkSurface, version, 0, nullptr, surface);
        wl_proxy_marshal_flags(gtkSurface, kSetModal, nullptr, version, 0);
        // Qt's first frame follows on the same connection: it must find the
        // request there before it.
        wl_display_flush(display_);
        return gtkSurface;
    }

    static void Release(wl_proxy* gtkSurface)
    {
        if (!gtkSurface)
            return;
        const uint32_t version = wl_proxy_get_version(gtkSurface);
        if (version >= kReleaseSince)
            wl_proxy_marshal_flags(gtkSurface, kRelease, nullptr, version, WL_MARSHAL_FLAG_DESTROY);
        else
            wl_proxy_destroy(gtkSurface);
    }

private:
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
    {
        auto* self = static_cast<ModalHint*>(data);
        if (!self->shell_ && std::strcmp(interface, kGtkShell.name) == 0)
            self->shell_ = static_cast<wl_proxy*>(
                wl_registry_bind(registry, name, &kGtkShell, std::min<uint32_t>(version, kGtkShell.version)));
        else if (std::strcmp(interface, "xdg_wm_dialog_v1") == 0)
            self->dialogProtocol_ = true;
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}
    static constexpr wl_registry_listener kRegistryListener{Global, GlobalRemove};

    wl_display* display_;
    wl_event_queue* queue_ = nullptr;
    wl_proxy* shell_ = nullptr;
    bool dialogProtocol_ = false;
};

}  // namespace

void* MarkModal(wl_display* connection, wl_surface* surface)
{
    if (!connection)
        return nullptr;
    // One per process, on the first connection, as Qt makes one per process.
    static ModalHint* const hint = new ModalHint(connection);
    return hint->Mark(surface);
}

void ReleaseModal(void* mark) { ModalHint::Release(static_cast<wl_proxy*>(mark)); }

}  // namespace lumiqo::display
