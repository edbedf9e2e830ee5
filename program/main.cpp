#include "app/Application.h"
#include "program/CommandLine.h"
#include "program/Startup.h"

int main(int argc, char** argv)
{
    // Answered before anything of Qt starts: no display is needed for it.
    if (const int code = lumiqo::AnswerCommandLine(argc, argv); code >= 0)
        return code;
    lumiqo::Application app(argc, argv);
    return lumiqo::RunApplication(app);
}
