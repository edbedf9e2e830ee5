#pragma once

#include "program/ShellScope.h"
#include "tools/standin/StandinService.h"

#include <QString>

#include <optional>

namespace lumiqo::bench {

// Drives the road of a request in the real windows against the stand-in,
// waiting on real event loops only: polling with sleeps would starve the
// browser engine and measure the polling.
class Road {
public:
    // Points the windows at the stand-in at hostPort (one of its own when
    // empty) and shows the main window.
    bool Start(const QString& hostPort = {});

    // Types the name into the main window and presses "确定"; returns once the
    // result list has completed. With typedBeforeMs, the name is typed key by
    // key that long before the press, as a user would; only the press is timed.
    bool Search(const QString& name, int typedBeforeMs = 0, double* pressToListMs = nullptr);
    // Presses "确定" for the name already typed; returns once the list shows.
    bool PressAndWaitForList(double* pressToListMs = nullptr);
    // Opens a song's page and presses "选择完毕"; returns once the link is in
    // the main window. Times only from the press.
    bool Resolve(double* pressToLinkMs = nullptr);

private:
    StandinService service_;
    QString hostPort_;
    // Destroys the windows, before the stand-in, while the application
    // still exists.
    std::optional<ShellScope> shell_;
};

}  // namespace lumiqo::bench
