#pragma once

#include <QObject>

namespace lumiqo {

// The window the next search shows, as getting ready sees it: the windows
// give it (ui/main/NextSelection.h), so that the platform asks for it without
// knowing how windows are kept. Its signals tell each change of where it
// stands.
class NextWindow : public QObject {
    Q_OBJECT

public:
    enum class Stage {
        None,          // no window waits: one is built when asked for
        GettingReady,  // built ahead and rendering off-screen, or kept and being reset
        Ready,         // rendered, or reset, or open: showing it maps it at once
    };

    using QObject::QObject;

    virtual Stage Now() const = 0;
    // Builds the window ahead of need, to render once off-screen; nothing
    // while one waits or is open.
    virtual void Prepare() = 0;

signals:
    // A window was built ahead, or kept from the last search: GettingReady.
    void GettingReady();
    // It is done getting ready: Ready.
    void Ready();
    // A search took it (or built its own): Ready, for as long as it is open.
    void Taken();
    // No window waits any longer: unloaded, given up as it could not be
    // reset, or destroyed. None.
    void Gone();
};

}  // namespace lumiqo
