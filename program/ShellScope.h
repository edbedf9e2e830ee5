#pragma once

namespace lumiqo {

// The windows' shell for as long as it lives: Lumiqo's fonts installed and
// the windows registered with their factories; at its end, every window is
// destroyed while the application still exists. The program, the window
// tests and the bench's road each hold one inside their application.
class ShellScope {
public:
    ShellScope();
    ~ShellScope();
    ShellScope(const ShellScope&) = delete;
    ShellScope& operator=(const ShellScope&) = delete;
};

}  // namespace lumiqo
