// The stand-in music service as its own program: lumiqo-standin [PORT]
#include "tools/standin/StandinService.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    lumiqo::StandinService service;
    const quint16 port = argc > 1 ? QByteArray(argv[1]).toUShort() : 0;
    if (!service.Listen(port)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("stand-in music service on http://%s\n", qPrintable(service.HostPort()));
    std::fflush(stdout);
    return app.exec();
}
