#include "tests/support/SinkRecorder.h"

#include <QtEndian>

#include <cstdlib>

namespace lumiqo::test {

QString SinkRecorder::SinkName() { return qEnvironmentVariable("LUMIQO_TEST_SINK"); }

bool SinkRecorder::Start()
{
    parec_.start(QStringLiteral("parec"),
                 {QStringLiteral("--device=") + SinkName() + QStringLiteral(".monitor"), QStringLiteral("--raw"),
                  QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"), QStringLiteral("--rate=16000"),
                  QStringLiteral("--latency-msec=20")});
    return parec_.waitForStarted(5000);
}

int SinkRecorder::StopAndPeak()
{
    parec_.terminate();
    parec_.waitForFinished(5000);
    const QByteArray pcm = parec_.readAllStandardOutput();
    int peak = 0;
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2)
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(pcm.constData() + i))));
    return peak;
}

}  // namespace lumiqo::test
