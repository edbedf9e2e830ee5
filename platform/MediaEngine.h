#pragma once

#include <QObject>
#include <QString>

namespace lumiqo {

// Where playback stands.
enum class PlayState { Stopped, Playing, Paused };

// What the player bar needs of a media back end. Kept free of Qt Multimedia,
// so that the audio stack is loaded with the media module on the first
// address played, never at start-up.
class MediaEngine : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Opens the address; an empty one stops and empties the engine.
    virtual void SetSource(const QString& url) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(float volume) = 0;  // 0 to 1
    virtual void SetPosition(qint64 milliseconds) = 0;
    virtual PlayState State() const = 0;
    virtual qint64 Position() const = 0;

    // Makes the engine of the media module, loading the module the first time.
    static MediaEngine* Create(QObject* parent);

signals:
    void StateChanged();
    void DurationChanged(qint64 milliseconds);
    void PositionChanged(qint64 milliseconds);
    // The source cannot be played (a bad address, a refused connection, no
    // media in it).
    void Failed();
};

}  // namespace lumiqo
