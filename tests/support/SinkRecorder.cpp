#include "tests/support/SinkRecorder.h"

#include <QtEndian>

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace lumiqo::test {
namespace {

// Well above the null sink's silence and dither, well below the tone at the
// player's quietest audible volume.
constexpr double kAudibleRms = 150;

}  // namespace

qint64 NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

qint16 Sound::Sample(qint64 index) const { return qFromLittleEndian<qint16>(pcm_.constData() + 2 * index); }

bool Sound::Audible(qint64 frame) const
{
    double sum = 0;
    for (qint64 i = frame * kFrame; i < (frame + 1) * kFrame; ++i)
        sum += double(Sample(i)) * Sample(i);
    return std::sqrt(sum / kFrame) > kAudibleRms;
}

int Sound::Peak() const
{
    int peak = 0;
    for (qint64 i = 0; i < pcm_.size() / 2; ++i)
        peak = std::max(peak, std::abs(int(Sample(i))));
    return peak;
}

qint64 Sound::AudibleMs() const { return AudibleMsBetween(startMs_, FrameMs(Frames())); }

qint64 Sound::AudibleMsBetween(qint64 fromMs, qint64 toMs) const
{
    qint64 audible = 0;
    for (qint64 frame = 0; frame < Frames(); ++frame) {
        if (FrameMs(frame) >= fromMs && FrameMs(frame) < toMs && Audible(frame))
            audible += 10;
    }
    return audible;
}

qint64 Sound::FirstAudibleMs() const
{
    for (qint64 frame = 0; frame < Frames(); ++frame) {
        if (Audible(frame))
            return FrameMs(frame);
    }
    return -1;
}

qint64 Sound::LastAudibleMs() const
{
    for (qint64 frame = Frames() - 1; frame >= 0; --frame) {
        if (Audible(frame))
            return FrameMs(frame + 1);
    }
    return -1;
}

QList<Sound::Stretch> Sound::Stretches() const
{
    QList<Stretch> stretches;
    for (qint64 frame = 0; frame < Frames(); ++frame) {
        if (!Audible(frame))
            continue;
        if (!stretches.isEmpty() && FrameMs(frame) - stretches.last().toMs <= 100)
            stretches.last().toMs = FrameMs(frame + 1);
        else
            stretches.append({FrameMs(frame), FrameMs(frame + 1)});
    }
    return stretches;
}

double Sound::PitchHz() const
{
    qint64 crossings = 0;
    qint64 frames = 0;
    for (qint64 frame = 0; frame < Frames(); ++frame) {
        if (!Audible(frame))
            continue;
        ++frames;
        for (qint64 i = frame * kFrame + 1; i < (frame + 1) * kFrame; ++i)
            crossings += (Sample(i - 1) < 0) != (Sample(i) < 0);
    }
    return frames ? crossings / 2.0 / (frames * 0.01) : 0;
}

QString Sound::Describe() const
{
    QStringList stretches;
    for (const Stretch& s : Stretches())
        stretches << QStringLiteral("%1..%2").arg(s.fromMs - startMs_).arg(s.toMs - startMs_);
    return QStringLiteral("%5 ms recorded; heard %1 ms at %2 Hz, peak %3, stretches (ms from the start) %4")
        .arg(AudibleMs())
        .arg(PitchHz(), 0, 'f', 0)
        .arg(Peak())
        .arg(stretches.join(QLatin1Char(' ')))
        .arg(Frames() * 10);
}

QString SinkRecorder::SinkName() { return qEnvironmentVariable("LUMIQO_TEST_SINK"); }

SinkRecorder::SinkRecorder()
{
    QObject::connect(&parec_, &QProcess::readyReadStandardOutput, [this] { Read(); });
}

SinkRecorder::~SinkRecorder()
{
    // Nothing read while the recorder goes.
    QObject::disconnect(&parec_, nullptr, nullptr, nullptr);
}

bool SinkRecorder::Start()
{
    if (parec_.state() != QProcess::NotRunning)
        Stop();
    pcm_.clear();
    startMs_ = -1;
    parec_.start(QStringLiteral("parec"),
                 {QStringLiteral("--device=") + SinkName() + QStringLiteral(".monitor"), QStringLiteral("--raw"),
                  QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"), QStringLiteral("--rate=16000"),
                  QStringLiteral("--latency-msec=10")});
    // Live once samples come (a server may take a while to send the first),
    // and from then on in step with the clock.
    return parec_.waitForStarted(5000) && parec_.waitForReadyRead(10000);
}

void SinkRecorder::Read()
{
    pcm_ += parec_.readAllStandardOutput();
    const qint64 start = NowMs() - pcm_.size() / 2 / 16;
    if (startMs_ < 0 || start < startMs_)
        startMs_ = start;
}

Sound SinkRecorder::Stop()
{
    parec_.terminate();
    parec_.waitForFinished(5000);
    Read();
    return Sound(pcm_, startMs_ < 0 ? NowMs() : startMs_);
}

}  // namespace lumiqo::test
