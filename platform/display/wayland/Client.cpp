/*
 * Forwards each virtual call to the free function of the same name in this library, and exports
 * the one object that does so.
 */
#include "platform/display/WaylandClient.h"
#include "platform/display/wayland/Requests.h"

namespace lumiqo::display {
namespace {

class Client final : public WaylandClient {
public:
    // The display:: is needed: inside the class the bare name would find this method, not the free
    // function.
    void* MarkModal(wl_display* display, wl_surface* surface) override { return display::MarkModal(display, surface); }
    void ReleaseModal(void* mark) override { display::ReleaseModal(mark); }
    void WatchSelection(wl_display* display) override { display::WatchSelection(display); }
    void BeginCopy(wl_display* display) override { display::BeginCopy(display); }
    bool OffersOurCopy(wl_display* display, const QStringList& types) override
    {
        return display::OffersOurCopy(display, types);
    }
};

}  // namespace
}  // namespace lumiqo::display

// C linkage keeps the symbol unmangled, so dlsym finds it by the macro's expanded name.
extern "C" __attribute__((visibility("default"))) lumiqo::display::WaylandClient* LUMIQO_WAYLAND_CLIENT_ENTRY()
{
    // The library owns the client; callers hold only a pointer and never delete it.
    static lumiqo::display::Client client;
    return &client;
}
