#pragma once

class QCoreApplication;

namespace lumiqo {

// Ends the application cleanly on SIGTERM, SIGINT and SIGHUP: the event loop
// returns and the windows and the engine's helper processes are torn down,
// as after the last window is closed, instead of dying by the signal.
void QuitOnTerminationSignals(QCoreApplication& app);

}  // namespace lumiqo
