#include "program/QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

namespace lumiqo {
namespace {

// How long the event loop has to answer a signal before the program ends by it.
constexpr unsigned kLoopAnswersWithinSeconds = 5;

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The two ends of the pipe from the signal handler to the event loop: a
// handler may do little more than write a byte.
int signalSockets[2] = {-1, -1};
volatile std::sig_atomic_t loopListens = 0;
// The signal the loop was asked to answer, or 0.
volatile std::sig_atomic_t pending = 0;

void EndBy(int signal)
{
    std::signal(signal, SIG_DFL);
    // Delivered as the handler returns: the program ends as the sender meant.
    std::raise(signal);
}

void OnSignal(int signal)
{
    if (!loopListens || pending) {
        EndBy(signal);
        return;
    }
    pending = signal;
    const char byte = 1;
    if (::write(signalSockets[0], &byte, 1) != 1) {
        EndBy(signal);
        return;
    }
    ::alarm(kLoopAnswersWithinSeconds);
}

void OnAlarm(int)
{
    if (pending)
        EndBy(pending);
}

void Handle(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchTerminationSignals()
{
    if (signalSockets[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return;
    Handle(SIGALRM, OnAlarm);
    for (const int signal : kSignals)
        Handle(signal, OnSignal);
}

void QuitOnTerminationSignals(QCoreApplication& app)
{
    // Caught from here on in a program that did not catch them earlier.
    CatchTerminationSignals();
    if (signalSockets[1] < 0)
        return;
    auto* notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(signalSockets[1], &byte, 1);
        QCoreApplication::quit();
    });
    QTimer::singleShot(0, &app, [] { loopListens = 1; });
}

void StopWatchingTheQuit() { ::alarm(0); }

}  // namespace lumiqo
