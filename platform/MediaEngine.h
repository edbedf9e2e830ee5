#pragma once

#include <QObject>
#include <QString>

namespace lumiqo {

// Where playback stands, as a listener would say it: Playing only while sound
// reaches the desktop's sound output.
enum class PlayState {
    Stopped,
    Connecting,  // asked to play, nothing of the stream has come yet
    Buffering,   // the stream comes, not yet enough of it to play on
    Playing,
    Paused,
};

// Why a source did not play, or why it ended early.
enum class PlayFailure {
    None,
    NoOutput,        // no sound server or device to play into
    Unreachable,     // the host cannot be reached, or the connection failed
    NotFound,        // the host answered, but has no such file
    NotAudio,        // what came is not audio that can be played
    BadAddress,      // the text is not an address that can be opened
    CutOff,          // the download broke off; what had arrived was played
    CutBeforeSound,  // the download broke off before any of it could play
    Other,
};

// What the player bar needs of a media back end. Kept free of GStreamer, so
// that the audio stack is loaded with the media module on the first address
// played, never at start-up.
class MediaEngine : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Plays the address from its beginning, whatever was playing before,
    // even the same address; an empty one stops and empties the engine.
    virtual void Open(const QString& url) = 0;
    // Play resumes a pause, or starts the address again after it ended or
    // failed; Stop goes back to the beginning.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // The stream's own volume, as the desktop's sound settings show it
    // (0 to 1 on their scale).
    virtual void SetVolume(double volume) = 0;
    virtual void SetPosition(qint64 milliseconds) = 0;
    virtual PlayState State() const = 0;
    // 0 to 100 while Buffering.
    virtual int BufferPercent() const = 0;
    // Why the last source stopped short: None while it plays or played to
    // its end.
    virtual PlayFailure Failure() const = 0;
    virtual qint64 Position() const = 0;

    // Makes the engine of the media module, loading the module the first time.
    static MediaEngine* Create(QObject* parent);
    // Loads the module and starts the audio stack on a worker thread, because
    // the user is about to play. Returns at once.
    static void Prepare();

signals:
    void StateChanged();
    void DurationChanged(qint64 milliseconds);
    void PositionChanged(qint64 milliseconds);
    // The source could not be played; Failure() says why.
    void Failed();
    // The desktop (its sound settings, say) moved the stream's volume.
    void VolumeChanged(double volume);
};

}  // namespace lumiqo
