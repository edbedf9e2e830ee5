// Lumiqo wired to the stand-in music service, for trying the whole road
// without internet: the same windows, with the stand-in's endpoints.
#include "app/Application.h"
#include "app/Endpoints.h"
#include "program/Startup.h"
#include "tools/standin/StandinService.h"

#include <cstdio>

int main(int argc, char** argv)
{
    lumiqo::Application app(argc, argv);
    lumiqo::StandinService service;
    if (!service.Listen()) {
        std::fprintf(stderr, "cannot start the stand-in music service\n");
        return 1;
    }
    lumiqo::UseEndpoints(service.Endpoints());
    std::printf("stand-in music service on http://%s\n", qPrintable(service.HostPort()));
    std::fflush(stdout);
    return lumiqo::RunApplication(app);
}
