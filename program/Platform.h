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

// Held while the application object is built. For Xcb and Wayland it sets
// QT_QPA_PLATFORM, and takes it away again when it ends, so that processes
// Lumiqo starts choose for themselves. Qt's messages meanwhile are held
// back and passed on when it ends; a platform that cannot be opened ends the
// program with a Chinese line and exit code 1 instead of Qt's abort and core
// dump.
class PlatformOpening {
public:
    explicit PlatformOpening(PlatformChoice choice);
    ~PlatformOpening();
    PlatformOpening(const PlatformOpening&) = delete;
    PlatformOpening& operator=(const PlatformOpening&) = delete;

private:
    bool setPlatform_ = false;
};

// Prints the Chinese line for a session without a display on stderr.
void SayNoDisplay();

}  // namespace lumiqo
