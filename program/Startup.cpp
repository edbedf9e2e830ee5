/*
 * Runs the start-up steps in a fixed order, several of which can end the program with an exit
 * code, then enters the event loop.
 */
#include "program/Startup.h"

#include "app/Application.h"
#include "program/CommandLine.h"
#include "program/Platform.h"
#include "program/QuitSignals.h"
#include "program/ShellScope.h"
#include "ui/Forms.h"

#include <memory>

namespace lumiqo {

int StartProgram(int argc, char** argv, const EndpointsChoice& chooseEndpoints)
{
    // Answered before anything of Qt starts: no display is needed for it.
    if (const int code = AnswerCommandLine(argc, argv); code >= 0)
        return code;
    CatchTerminationSignals();
    const PlatformChoice platform = ChoosePlatform(SessionEnvironment::OfThisProcess(), argc, argv);
    if (platform == PlatformChoice::NoDisplay) {
        SayNoDisplay();
        return 1;
    }
    // On the heap so that it can end as soon as the application is built, before endpoints or
    // windows.
    auto opening = std::make_unique<PlatformOpening>(platform);
    Application app(argc, argv);
    opening.reset();
    if (chooseEndpoints && !chooseEndpoints(&app))
        return 1;
    return RunApplication(app);
}

int RunApplication(Application& app)
{
    ShellScope shell;
    QuitOnTerminationSignals(app);
    // Queued, so that quitting waits for the event loop instead of running inside the unloading
    // code.
    QObject::connect(&WindowRegistry::Instance(), &WindowRegistry::AllUnloaded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    forms::Form1().Show();
    const int code = app.exec();
    // Must come before the return, where shell destroys the windows: a pending alarm could
    // otherwise end the program midway.
    StopWatchingTheQuit();
    return code;
}

}  // namespace lumiqo
