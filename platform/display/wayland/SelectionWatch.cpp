#include "platform/display/wayland/Requests.h"

#include "platform/display/wayland/WaylandQueue.h"

#include <QHash>

#include <wayland-client.h>

#include <cstring>

namespace lumiqo::display {
namespace {

// A second data device on Qt's connection, with a queue of its own: its
// events are read only in our round trips, never by Qt's loop.
class WaylandWatch {
public:
    explicit WaylandWatch(wl_display* connection) : display_(connection)
    {
        queue_ = ListGlobalsOnOwnQueue(display_, kRegistryListener, this);
        if (seat_ && manager_) {
            device_ = wl_data_device_manager_get_data_device(manager_, seat_);
            wl_data_device_add_listener(device_, &kDeviceListener, this);
        }
    }
    // Never destroyed: Qt closes the connection at exit, and with it these.

    wl_display* Display() const { return display_; }

    void BeginCopy()
    {
        wl_display_roundtrip_queue(display_, queue_);
        fresh_ = false;
    }

    bool OffersOurCopy(const QStringList& types)
    {
        if (!device_)
            return false;
        // Sent after Qt's request to set the selection: the compositor has
        // dealt with it, and offered the result to us, by the time it answers.
        wl_display_roundtrip_queue(display_, queue_);
        if (!fresh_ || !selection_)
            return false;
        for (const QString& type : types) {
            if (!offered_.value(selection_).contains(type))
                return false;
        }
        return true;
    }

private:
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
    {
        auto* self = static_cast<WaylandWatch*>(data);
        if (!self->seat_ && std::strcmp(interface, wl_seat_interface.name) == 0)
            self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        else if (!self->manager_ && std::strcmp(interface, wl_data_device_manager_interface.name) == 0)
            self->manager_ = static_cast<wl_data_device_manager*>(
                wl_registry_bind(registry, name, &wl_data_device_manager_interface, 1));
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}

    static void Offer(void* data, wl_data_offer* offer, const char* type)
    {
        static_cast<WaylandWatch*>(data)->offered_[offer] << QString::fromUtf8(type);
    }
    static void SourceActions(void*, wl_data_offer*, uint32_t) {}
    static void Action(void*, wl_data_offer*, uint32_t) {}

    static void DataOffer(void* data, wl_data_device*, wl_data_offer* offer)
    {
        wl_data_offer_add_listener(offer, &kOfferListener, data);
    }
    static void Enter(void* data, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer* offer)
    {
        static_cast<WaylandWatch*>(data)->Drop(offer);
    }
    static void Leave(void*, wl_data_device*) {}
    static void Motion(void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {}
    static void DropEvent(void*, wl_data_device*) {}
    static void Selection(void* data, wl_data_device*, wl_data_offer* offer)
    {
        auto* self = static_cast<WaylandWatch*>(data);
        if (self->selection_ != offer)
            self->Drop(self->selection_);
        self->selection_ = offer;
        self->fresh_ = true;
    }

    // Drags over our windows are Qt's business; their offers are let go.
    void Drop(wl_data_offer* offer)
    {
        if (!offer)
            return;
        offered_.remove(offer);
        wl_data_offer_destroy(offer);
    }

    static constexpr wl_registry_listener kRegistryListener{Global, GlobalRemove};
    static constexpr wl_data_offer_listener kOfferListener{Offer, SourceActions, Action};
    static constexpr wl_data_device_listener kDeviceListener{DataOffer, Enter, Leave, Motion, DropEvent, Selection};

    wl_display* display_;
    wl_event_queue* queue_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_data_device_manager* manager_ = nullptr;
    wl_data_device* device_ = nullptr;
    wl_data_offer* selection_ = nullptr;
    QHash<wl_data_offer*, QStringList> offered_;
    bool fresh_ = false;
};

WaylandWatch* Watch(wl_display* connection)
{
    if (!connection)
        return nullptr;
    static WaylandWatch* watch = nullptr;
    // One per connection; a later application in the same process has its own.
    if (!watch || watch->Display() != connection)
        watch = new WaylandWatch(connection);
    return watch;
}

}  // namespace

void WatchSelection(wl_display* connection) { Watch(connection); }

void BeginCopy(wl_display* connection)
{
    if (WaylandWatch* watch = Watch(connection))
        watch->BeginCopy();
}

bool OffersOurCopy(wl_display* connection, const QStringList& types)
{
    WaylandWatch* watch = Watch(connection);
    return watch && watch->OffersOurCopy(types);
}

}  // namespace lumiqo::display
