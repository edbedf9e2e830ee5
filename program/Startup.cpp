#include "program/Startup.h"

#include "app/Application.h"
#include "app/Fonts.h"
#include "program/QuitSignals.h"
#include "ui/Forms.h"

namespace lumiqo {

int RunApplication(Application& app)
{
    InstallFonts();
    RegisterWindows();
    QuitOnTerminationSignals(app);
    QObject::connect(&WindowRegistry::Instance(), &WindowRegistry::AllUnloaded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    forms::Form1().Show();
    const int code = app.exec();
    WindowRegistry::DestroyAll();
    return code;
}

}  // namespace lumiqo
