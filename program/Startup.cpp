#include "program/Startup.h"

#include "app/Application.h"
#include "program/QuitSignals.h"
#include "program/ShellScope.h"
#include "ui/Forms.h"

namespace lumiqo {

int RunApplication(Application& app)
{
    ShellScope shell;
    QuitOnTerminationSignals(app);
    QObject::connect(&WindowRegistry::Instance(), &WindowRegistry::AllUnloaded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    forms::Form1().Show();
    const int code = app.exec();
    StopWatchingTheQuit();
    return code;
}

}  // namespace lumiqo
