#pragma once

#include <functional>

class QObject;

namespace lumiqo {

class Application;

// Chooses the service's endpoints once the application exists, for objects
// that need it (a local stand-in's server); what it makes it parents to
// `owner`, which lives until the program ends. Returns false when there are
// none to be had, after saying why on stderr.
using EndpointsChoice = std::function<bool(QObject* owner)>;

// The whole start of the program, from the command line to the end of the
// event loop: options answered without a window, the signals that end it,
// the platform, the application, the endpoints (the real service's unless
// chosen otherwise), then the main window. Returns the exit code.
int StartProgram(int argc, char** argv, const EndpointsChoice& chooseEndpoints = {});

// Starts with the main window and runs until no window is loaded any longer.
int RunApplication(Application& app);

}  // namespace lumiqo
