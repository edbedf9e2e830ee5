#pragma once

namespace lumiqo {

// What start-up knows of the session before Qt opens it.
struct SessionEnvironment {
    const char* qpaPlatform = nullptr;     // QT_QPA_PLATFORM
    const char* display = nullptr;         // DISPLAY
    const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY

    static SessionEnvironment OfThisProcess();
};

enum class PlatformChoice {
    UsersOwn,   // the user named one: Qt opens that
    Xcb,        // an X display (on a Wayland session, its Xwayland)
    Wayland,    // a Wayland display and no X display
    NoDisplay,  // nothing to open a window on
};

// Chooses the platform Qt opens: the user's own (QT_QPA_PLATFORM or
// -platform), else X when there is an X display, else Wayland. Qt's own
// guess would look for a Wayland plugin that may not be installed and
// complain on stderr.
PlatformChoice ChoosePlatform(const SessionEnvironment& environment, int argc, const char* const* argv);

// The name of Qt's platform plugin for the choice ("xcb", "wayland"), to be
// given in QT_QPA_PLATFORM; nullptr where Qt is left to open its own.
const char* QtPlatformName(PlatformChoice choice);

}  // namespace lumiqo
