#include "platform/display/WindowSystem.h"

#include "platform/display/NativeHandles.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace lumiqo::display {
namespace {

// Xwayland from 23.1 on has an extension of its own; the screens it names
// after the compositor's outputs (mutter 48: the connector's name) tell nothing.
bool HasXwaylandExtension()
{
    xcb_connection_t* connection = XConnection();
    if (!connection)
        return false;
    constexpr const char* kName = "XWAYLAND";
    const xcb_query_extension_cookie_t cookie = xcb_query_extension(connection, std::strlen(kName), kName);
    const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
        xcb_query_extension_reply(connection, cookie, nullptr), &std::free);
    return reply && reply->present;
}

}  // namespace

bool OnX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

bool ThroughXwayland()
{
    if (!OnX())
        return false;
    // The server does not change in a run: asked once, the first time.
    static const bool extension = HasXwaylandExtension();
    // Older Xwayland servers (Debian 12's 22.1) name their screens
    // XWAYLAND0, XWAYLAND1, ... and have no extension to ask.
    const QList<QScreen*> screens = QGuiApplication::screens();
    return extension || std::any_of(screens.begin(), screens.end(), [](const QScreen* screen) {
               return screen->name().startsWith(QLatin1String("XWAYLAND"));
           });
}

}  // namespace lumiqo::display
