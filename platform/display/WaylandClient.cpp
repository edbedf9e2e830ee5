/*
 * Finds and loads the Wayland library at run time and keeps the one client it hands out.
 */
#include "platform/display/WaylandClient.h"

#include "platform/display/WindowSystem.h"

#include <QtGlobal>

#include <dlfcn.h>

#include <string>

namespace lumiqo::display {
namespace {

#define LUMIQO_STRINGIFY(name) #name
// Two steps, so that the entry macro is expanded before it is quoted; one step would quote the
// macro's own name.
#define LUMIQO_NAME_OF(name) LUMIQO_STRINGIFY(name)

// Beside the library this code is in, wherever that is (the build tree's
// bin/, or Lumiqo's private folder once installed).
WaylandClient* Load()
{
    Dl_info self{};
    std::string path;
    if (dladdr(reinterpret_cast<void*>(&Load), &self) && self.dli_fname) {
        path = self.dli_fname;
        // Keeps the directory with its slash. Without a slash, npos + 1 wraps to 0 and the path is
        // emptied, which leaves dlopen a bare name to search for.
        path.erase(path.rfind('/') + 1);
    }
    path += "liblumiqo_wayland.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        qWarning("Wayland: %s", dlerror());
        return nullptr;
    }
    using Entry = WaylandClient* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(library, LUMIQO_NAME_OF(LUMIQO_WAYLAND_CLIENT_ENTRY)));
    if (!entry) {
        qWarning("Wayland: %s is of another version: %s", path.c_str(), dlerror());
        dlclose(library);
        return nullptr;
    }
    return entry();
}

}  // namespace

WaylandClient* Wayland()
{
    if (!OnWayland())
        return nullptr;
    // Reached only on Wayland, so an earlier call elsewhere does not settle the result. A failed
    // load is kept as nullptr and not tried again.
    static WaylandClient* const client = Load();
    return client;
}

}  // namespace lumiqo::display
