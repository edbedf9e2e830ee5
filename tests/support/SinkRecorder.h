#pragma once

#include <QByteArray>
#include <QProcess>

namespace lumiqo::test {

// Records what is played into the test's PulseAudio null sink (set up by
// scripts/test), so a test can tell whether sound really came out.
class SinkRecorder {
public:
    // The sink's name, or empty when the test runs without one.
    static QString SinkName();

    bool Start();
    // Stops recording and returns the loudest sample heard, 0 to 32768.
    int StopAndPeak();

private:
    QProcess parec_;
};

}  // namespace lumiqo::test
