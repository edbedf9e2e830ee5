// The stand-in music service as its own program:
//   lumiqo-standin [PORT] [--log] [--list-script SCRIPT]
// With --log, prints the path and query of every request on stdout; with
// --list-script, every result list runs SCRIPT as it loads.
#include "tools/standin/StandinService.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    lumiqo::StandinService service;
    const QStringList arguments = app.arguments().mid(1);
    const bool log = arguments.contains(QStringLiteral("--log"));
    const qsizetype script = arguments.indexOf(QStringLiteral("--list-script"));
    if (script >= 0 && script + 1 < arguments.size())
        service.SetListScript(arguments.at(script + 1));
    const quint16 port =
        arguments.isEmpty() || arguments.first().startsWith(QLatin1Char('-')) ? 0 : arguments.first().toUShort();
    if (!service.Listen(port)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("stand-in music service on http://%s\n", qPrintable(service.HostPort()));
    std::fflush(stdout);
    if (log) {
        QTimer* poll = new QTimer(&app);
        // The count lives with the handler: this block ends before the loop runs.
        QObject::connect(poll, &QTimer::timeout, [&service, printed = qsizetype(0)]() mutable {
            for (; printed < service.Requests().size(); ++printed)
                std::printf("%s\n", qPrintable(service.Requests().at(printed)));
            std::fflush(stdout);
        });
        poll->start(50);
    }
    return app.exec();
}
