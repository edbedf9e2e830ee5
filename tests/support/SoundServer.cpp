#include "tests/support/SoundServer.h"

#include <QProcess>

namespace lumiqo::test {

SoundServer::SoundServer(QString kind)
    : kind_(kind.isEmpty() ? qEnvironmentVariable("LUMIQO_SOUND_SERVER", QStringLiteral("pulseaudio")) : kind),
      // Short: the server's socket path must fit a socket address.
      dir_(QStringLiteral("/tmp/lumiqo-sound-XXXXXX"))
{
}

SoundServer::~SoundServer()
{
    if (running_)
        Stop();
}

bool SoundServer::Start() { return Run(QStringLiteral("start")); }

bool SoundServer::Stop()
{
    const bool stopped = Run(QStringLiteral("stop"));
    running_ = false;
    return stopped;
}

bool SoundServer::Restart() { return Run(QStringLiteral("restart")); }

bool SoundServer::Run(const QString& verb)
{
    QProcess script;
    QStringList arguments{verb};
    if (verb == QLatin1String("start"))
        arguments << kind_;
    arguments << dir_.path();
    script.start(QStringLiteral(LUMIQO_SOURCE_DIR "/tests/support/sound-server"), arguments);
    if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
        error_ = QString::fromLocal8Bit(script.readAllStandardError());
        return false;
    }
    if (verb == QLatin1String("stop"))
        return true;
    for (const QByteArray& line : script.readAllStandardOutput().split('\n')) {
        if (line.startsWith("PULSE_SERVER=")) {
            qputenv("PULSE_SERVER", line.mid(int(sizeof("PULSE_SERVER=") - 1)));
            qputenv("LUMIQO_TEST_SINK", "lumiqo_test");
            running_ = true;
            return true;
        }
    }
    error_ = QStringLiteral("the script named no server");
    return false;
}

}  // namespace lumiqo::test
