#pragma once

class QCoreApplication;

namespace lumiqo {

// Takes SIGTERM, SIGINT and SIGHUP from the start of the program. Until the
// event loop listens (QuitOnTerminationSignals), a signal ends the program at
// once, as it would end one without a handler: nothing is kept that could be
// lost, and start-up may be waiting on something that never answers (a hung
// session bus).
void CatchTerminationSignals();

// From the first turn of the event loop on, a signal ends the application
// cleanly: the event loop returns and the windows and the engine's helper
// processes are torn down, as after the last window is closed. A loop held
// up for seconds (a call waiting on a hung bus) does not keep the program
// alive: it then ends by the signal after all, as does a second signal.
void QuitOnTerminationSignals(QCoreApplication& app);

// The event loop has returned: the teardown after it is not cut short.
void StopWatchingTheQuit();

}  // namespace lumiqo
