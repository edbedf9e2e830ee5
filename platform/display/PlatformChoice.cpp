/*
 * Decides which Qt platform to open from three environment variables and the command line, without
 * asking any display server. The environment is passed in as a value, so the choice depends on the
 * arguments alone. QtPlatformName then turns the choice into a plugin name.
 */
#include "platform/display/PlatformChoice.h"

#include <cstdlib>
#include <cstring>

namespace lumiqo {
namespace {

// A variable set to the empty string counts as unset.
bool IsSet(const char* value) { return value && *value; }

// Qt reads "--platform" as "-platform".
bool NamesPlatform(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // Skips one dash, so both spellings meet the same comparison below.
        if (std::strncmp(argument, "--", 2) == 0)
            ++argument;
        // The option counts only with an argument after it: a trailing "-platform" names nothing.
        if (std::strcmp(argument, "-platform") == 0 && i + 1 < argc)
            return true;
    }
    return false;
}

}  // namespace

SessionEnvironment SessionEnvironment::OfThisProcess()
{
    // These pointers lead into the process environment and are not copies: a later setenv or
    // putenv can invalidate them.
    return {std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")};
}

PlatformChoice ChoosePlatform(const SessionEnvironment& environment, int argc, const char* const* argv)
{
    if (IsSet(environment.qpaPlatform) || NamesPlatform(argc, argv))
        return PlatformChoice::UsersOwn;
    if (IsSet(environment.display))
        return PlatformChoice::Xcb;
    if (IsSet(environment.waylandDisplay))
        return PlatformChoice::Wayland;
    return PlatformChoice::NoDisplay;
}

const char* QtPlatformName(PlatformChoice choice)
{
    switch (choice) {
        case PlatformChoice::Xcb:
            return "xcb";
        case PlatformChoice::Wayland:
            return "wayland";
        case PlatformChoice::UsersOwn:
        case PlatformChoice::NoDisplay:
            break;
    }
    return nullptr;
}

}  // namespace lumiqo
