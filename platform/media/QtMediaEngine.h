#pragma once

#include "platform/MediaEngine.h"

class QAudioOutput;
class QMediaPlayer;

namespace lumiqo {

// The media back end over Qt Multimedia: plays once, at rate 1, and reports a
// source that cannot be played as failed rather than in a dialog.
class QtMediaEngine : public MediaEngine {
    Q_OBJECT

public:
    explicit QtMediaEngine(QObject* parent);

    void SetSource(const QString& url) override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void SetVolume(float volume) override;
    void SetPosition(qint64 milliseconds) override;
    PlayState State() const override;
    qint64 Position() const override;

private:
    QMediaPlayer* player_;
    QAudioOutput* audio_;
};

}  // namespace lumiqo
