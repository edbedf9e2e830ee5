#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>

namespace lumiqo::test {

// Milliseconds on one steady clock, shared by the recorder and the tests, so
// that what was heard and what was shown meet on one time line.
qint64 NowMs();

// What came out of the sink: 16 kHz mono samples, placed on NowMs()'s clock.
class Sound {
public:
    Sound(QByteArray pcm, qint64 startMs) : pcm_(std::move(pcm)), startMs_(startMs) {}

    // A stretch of sound without a gap of over 100 ms.
    struct Stretch {
        qint64 fromMs;
        qint64 toMs;
        qint64 Length() const { return toMs - fromMs; }
    };

    int Peak() const;
    // Audible 10 ms frames, and the time they add up to.
    qint64 AudibleMs() const;
    // On NowMs()'s clock; -1 when nothing was heard.
    qint64 FirstAudibleMs() const;
    qint64 LastAudibleMs() const;
    QList<Stretch> Stretches() const;
    // The pitch of the audible frames, by their zero crossings.
    double PitchHz() const;
    // Audible time between two moments on NowMs()'s clock.
    qint64 AudibleMsBetween(qint64 fromMs, qint64 toMs) const;
    QString Describe() const;

private:
    static constexpr int kRate = 16000;
    static constexpr int kFrame = kRate / 100;
    qint64 Frames() const { return pcm_.size() / 2 / kFrame; }
    qint16 Sample(qint64 index) const;
    bool Audible(qint64 frame) const;
    qint64 FrameMs(qint64 frame) const { return startMs_ + frame * 10; }

    QByteArray pcm_;
    qint64 startMs_;
};

// Records what is played into the test's null sink, so a test can tell
// whether sound really came out, and when.
class SinkRecorder {
public:
    // The sink's name, or empty when the test runs without one.
    static QString SinkName();

    SinkRecorder();
    ~SinkRecorder();
    SinkRecorder(const SinkRecorder&) = delete;
    SinkRecorder& operator=(const SinkRecorder&) = delete;

    bool Start();
    Sound Stop();
    // Stops recording and returns the loudest sample heard, 0 to 32768.
    int StopAndPeak() { return Stop().Peak(); }

private:
    void Read();

    QProcess parec_;
    QByteArray pcm_;
    // The earliest moment the first sample can have been played, from every
    // chunk's arrival: delays only ever make a chunk late.
    qint64 startMs_ = -1;
};

}  // namespace lumiqo::test
