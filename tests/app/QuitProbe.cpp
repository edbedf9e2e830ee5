// Lumiqo against the stand-in, quit while the selection window shows the
// result list: the lifecycle test reads how it ended. Given a signal number,
// it sends itself that signal instead of quitting.
#include "app/Application.h"
#include "program/QuitSignals.h"
#include "program/Startup.h"
#include "tools/road/Road.h"

#include <QTimer>

#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    using namespace lumiqo;
    CatchTerminationSignals();
    Application app(argc, argv);
    const int signal = argc > 1 ? std::atoi(argv[1]) : 0;
    Road road;
    if (!road.UseService())
        return 1;
    QTimer::singleShot(0, [signal, &road] {
        if (!road.Search(QStringLiteral("晴天"))) {
            std::printf("stopped: %s\n", qPrintable(road.Failure()));
            std::fflush(stdout);
            std::exit(3);
        }
        std::puts("quitting with the list shown");
        std::fflush(stdout);
        if (signal)
            ::kill(::getpid(), signal);
        else
            QCoreApplication::quit();
    });
    return RunApplication(app);
}
