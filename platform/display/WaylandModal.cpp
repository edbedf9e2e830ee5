#include "platform/display/WaylandModal.h"

#include "platform/display/NativeHandles.h"
#include "platform/display/WaylandClient.h"

namespace lumiqo {

// GNOME's compositor centres a Wayland window that has a parent over it only
// when the window says it is a modal dialog; the mark is its shell
// extension's, sent by liblumiqo_wayland.so (wayland/ModalHint.cpp).
ModalMark::ModalMark(QWindow* window)
{
    if (display::WaylandClient* wayland = display::Wayland())
        gtkSurface_ = wayland->MarkModal(display::WaylandDisplay(), display::WaylandSurface(window));
}

ModalMark::~ModalMark()
{
    if (gtkSurface_)
        display::Wayland()->ReleaseModal(gtkSurface_);
}

}  // namespace lumiqo
