#pragma once

#include <QString>
#include <QTemporaryDir>

namespace lumiqo::test {

// A real sound server of the test's own (PipeWire with its PulseAudio
// service, or PulseAudio), in a private runtime folder, with a null sink
// named lumiqo_test as its default. While it runs, this process and its
// children reach it through PULSE_SERVER. Started by tests/support/sound-server.
class SoundServer {
public:
    // "pipewire" or "pulseaudio"; the LUMIQO_SOUND_SERVER variable's when
    // empty.
    explicit SoundServer(QString kind = {});
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    QString Kind() const { return kind_; }
    bool Start();
    bool Stop();
    bool Restart();
    // What the script said when it failed.
    QString Error() const { return error_; }

private:
    bool Run(const QString& verb);

    QString kind_;
    QTemporaryDir dir_;
    QString error_;
    bool running_ = false;
};

}  // namespace lumiqo::test
