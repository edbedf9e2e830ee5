#pragma once

#include "platform/display/PlatformChoice.h"

namespace lumiqo {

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
