#pragma once

#include "program/ShellScope.h"
#include "tools/standin/StandinService.h"

#include <QString>

#include <optional>

namespace lumiqo {

// Drives the road of a request in the real windows against the stand-in, for
// the tests, the bench and the probes alike, waiting on real event loops
// only: polling with sleeps would starve the browser engine and measure the
// polling. Each step returns whether it got where it should; Failure() says
// what it waited for in vain.
class Road {
public:
    // The stand-in of the road's own, whether or not it is the one used.
    StandinService& Service() { return service_; }
    const StandinService& Service() const { return service_; }
    // Where the windows are pointed.
    QString HostPort() const { return hostPort_; }

    // Points the windows at the stand-in at hostPort, or at the road's own
    // when empty.
    bool UseService(const QString& hostPort = {});
    // UseService, then holds the shell (fonts, windows, their teardown) and
    // shows the main window: for a program that does not start as Lumiqo
    // does.
    bool Start(const QString& hostPort = {});

    // Types the name into the main window and presses "确定"; returns once the
    // result list has completed. With typedBeforeMs, the name is typed key by
    // key that long before the press, as a user would; only the press is
    // timed.
    bool Search(const QString& name, int typedBeforeMs = 0, double* pressToListMs = nullptr);
    // Presses "确定" for the name already typed; returns once the list shows.
    bool PressAndWaitForList(double* pressToListMs = nullptr);
    // Sends the list's pane to a song's page; returns once "选择完毕" may be
    // pressed.
    bool OpenSong(int songId = StandinService::kSong);
    // Presses "选择完毕"; returns once the reply has been read, whatever it
    // held.
    bool PressChoose();
    // Opens the song's page and presses "选择完毕"; returns once the link is
    // in the main window. Times only from the press.
    bool Resolve(double* pressToLinkMs = nullptr);

    QString Failure() const { return failure_; }

private:
    bool Fail(const QString& waitedFor);

    StandinService service_;
    QString hostPort_;
    QString failure_;
    // Destroys the windows, before the stand-in, while the application
    // still exists.
    std::optional<ShellScope> shell_;
};

}  // namespace lumiqo
