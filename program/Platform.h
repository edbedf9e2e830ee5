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

// What Qt will open: the user's own platform (QT_QPA_PLATFORM or
// -platform), else the X display, else the Wayland display; NoDisplay when
// the session has none.
PlatformChoice ChoosePlatform(const SessionEnvironment& environment, int argc, const char* const* argv);

// Held while the application object is built: Qt's messages meanwhile are
// held back and passed on when it ends; a platform that cannot be opened
// ends the program with a Chinese line and exit code 1 instead of Qt's
// abort and core dump.
class PlatformOpening {
public:
    PlatformOpening();
    ~PlatformOpening();
    PlatformOpening(const PlatformOpening&) = delete;
    PlatformOpening& operator=(const PlatformOpening&) = delete;
};

// Prints the Chinese line for a session without a display on stderr.
void SayNoDisplay();

}  // namespace lumiqo
