#include "platform/display/NativeHandles.h"

// Qt 6.4 names no Wayland application or window among its public native
// interfaces; its platform plugins answer these names through the platform's
// own native interface, which Qt keeps private.
#include <qpa/qplatformnativeinterface.h>
#include <QGuiApplication>
#include <QWindow>

namespace lumiqo::display {
namespace {

QPlatformNativeInterface* Native() { return qGuiApp ? QGuiApplication::platformNativeInterface() : nullptr; }

}  // namespace

wl_display* WaylandDisplay()
{
    QPlatformNativeInterface* native = Native();
    return native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
}

wl_surface* WaylandSurface(QWindow* window)
{
    QPlatformNativeInterface* native = Native();
    return native && window ? static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window)) : nullptr;
}

xcb_connection_t* XConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace lumiqo::display
