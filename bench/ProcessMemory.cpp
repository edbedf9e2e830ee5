#include "bench/ProcessMemory.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <unistd.h>

namespace lumiqo::bench {
namespace {

struct Rollup {
    double pssKiB = 0;
    double privateDirtyKiB = 0;
};

Rollup ReadRollup(const QString& pid)
{
    Rollup rollup;
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return rollup;
    const auto kib = [](const QByteArray& line, int from) {
        return line.mid(from).trimmed().split(' ').value(0).toDouble();
    };
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            rollup.pssKiB = kib(line, 4);
        else if (line.startsWith("Private_Dirty:"))
            rollup.privateDirtyKiB = kib(line, 14);
    }
    return rollup;
}

// The engine's helpers say what they are on their command line
// (--type=...). A renderer is forked by the zygote whose children are
// sandboxed: it keeps that zygote's command line until it writes its own
// over it, as one string with spaces.
QList<QByteArray> CommandLine(const QString& pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().replace('\0', ' ').split(' ');
}

bool IsRendererZygote(const QList<QByteArray>& commandLine)
{
    return commandLine.contains("--type=zygote") && !commandLine.contains("--no-zygote-sandbox");
}

// Children are listed by the thread that started them.
QStringList ChildrenOf(const QString& pid)
{
    QStringList children;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task) + QStringLiteral("/children"));
        if (file.open(QIODevice::ReadOnly))
            children += QString::fromLatin1(file.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return children;
}

}  // namespace

TreeMemory ReadTreeMemory()
{
    TreeMemory memory;
    struct Process {
        QString pid;
        bool forkedByRendererZygote = false;
    };
    const QString self = QString::number(getpid());
    QList<Process> pending{{self}};
    while (!pending.isEmpty()) {
        const Process process = pending.takeFirst();
        const Rollup rollup = ReadRollup(process.pid);
        const QList<QByteArray> commandLine = CommandLine(process.pid);
        memory.pssMiB += rollup.pssKiB / 1024;
        if (process.pid == self)
            memory.browserPrivateMiB = rollup.privateDirtyKiB / 1024;
        else if (process.forkedByRendererZygote || commandLine.contains("--type=renderer"))
            memory.renderersPrivateMiB += rollup.privateDirtyKiB / 1024;
        const bool zygote = IsRendererZygote(commandLine);
        for (const QString& child : ChildrenOf(process.pid))
            pending.append({child, zygote});
    }
    return memory;
}

}  // namespace lumiqo::bench
