#include "app/Application.h"
#include "program/CommandLine.h"
#include "program/Platform.h"
#include "program/QuitSignals.h"
#include "program/Startup.h"

#include <memory>

int main(int argc, char** argv)
{
    // Answered before anything of Qt starts: no display is needed for it.
    if (const int code = lumiqo::AnswerCommandLine(argc, argv); code >= 0)
        return code;
    lumiqo::CatchTerminationSignals();
    const lumiqo::PlatformChoice platform =
        lumiqo::ChoosePlatform(lumiqo::SessionEnvironment::OfThisProcess(), argc, argv);
    if (platform == lumiqo::PlatformChoice::NoDisplay) {
        lumiqo::SayNoDisplay();
        return 1;
    }
    auto opening = std::make_unique<lumiqo::PlatformOpening>(platform);
    lumiqo::Application app(argc, argv);
    opening.reset();
    return lumiqo::RunApplication(app);
}
