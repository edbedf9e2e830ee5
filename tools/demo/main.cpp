// Lumiqo wired to the stand-in music service, for trying the whole road
// without internet: the same program and start-up, with the stand-in's
// endpoints.
//   lumiqo-demo [Qt options]            starts a stand-in of its own
//   lumiqo-demo [Qt options] HOST:PORT  uses a stand-in already running there
#include "app/Endpoints.h"
#include "program/Startup.h"
#include "tools/standin/StandinService.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

bool UseStandin(QObject* owner)
{
    // Qt has taken its own options off the command line by now: what is
    // left after the program's name is the stand-in's address, if any.
    const QStringList arguments = QCoreApplication::arguments();
    QString host = arguments.size() > 1 ? arguments.at(1) : QString();
    if (host.isEmpty()) {
        auto* service = new lumiqo::StandinService(owner);
        if (!service->Listen()) {
            std::fprintf(stderr, "cannot start the stand-in music service\n");
            return false;
        }
        host = service->HostPort();
    }
    lumiqo::UseEndpoints(lumiqo::ServiceEndpoints::ForHosts(host.toStdU16String(), host.toStdU16String()));
    std::printf("stand-in music service on http://%s\n", qPrintable(host));
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) { return lumiqo::StartProgram(argc, argv, UseStandin); }
