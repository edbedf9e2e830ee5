// Lumiqo wired to the stand-in music service, for trying the whole road
// without internet: the same windows, with the stand-in's endpoints.
//   lumiqo-demo            starts a stand-in of its own
//   lumiqo-demo HOST:PORT  uses a stand-in already running there
#include "app/Application.h"
#include "app/Endpoints.h"
#include "program/QuitSignals.h"
#include "program/Startup.h"
#include "tools/standin/StandinService.h"

#include <cstdio>

int main(int argc, char** argv)
{
    lumiqo::CatchTerminationSignals();
    lumiqo::Application app(argc, argv);
    lumiqo::StandinService service;
    QString host = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (host.isEmpty()) {
        if (!service.Listen()) {
            std::fprintf(stderr, "cannot start the stand-in music service\n");
            return 1;
        }
        host = service.HostPort();
    }
    lumiqo::UseEndpoints(lumiqo::ServiceEndpoints::ForHosts(host.toStdU16String(), host.toStdU16String()));
    std::printf("stand-in music service on http://%s\n", qPrintable(host));
    std::fflush(stdout);
    return lumiqo::RunApplication(app);
}
