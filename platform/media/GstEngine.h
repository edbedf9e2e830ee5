#pragma once

#include "platform/MediaEngine.h"

#include <QTimer>

#include <gst/gst.h>

#include <atomic>

namespace lumiqo {

// The media back end on GStreamer: a playbin for audio alone, playing into
// the desktop's sound server as a stream of its own, so that the desktop
// shows it by Lumiqo's name and its volume is the stream's. The pipeline's
// bus is read on the main thread; nothing here blocks on the network.
class GstEngine : public MediaEngine {
    Q_OBJECT

public:
    explicit GstEngine(QObject* parent);
    ~GstEngine() override;

    void Open(const QString& url) override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void SetVolume(double volume) override;
    void SetPosition(qint64 milliseconds) override;
    PlayState State() const override;
    int BufferPercent() const override { return buffer_ < 0 ? 0 : buffer_; }
    PlayFailure Failure() const override { return failure_; }
    qint64 Position() const override;

private:
    enum class Want { Stop, Pause, Play };

    static gboolean OnBusMessage(GstBus* bus, GstMessage* message, gpointer self);
    static void OnSourceSetup(GstElement* pipeline, GstElement* source, gpointer self);
    void Handle(GstMessage* message);
    void OnStateChanged(GstMessage* message);
    void OnBuffering(GstMessage* message);
    void OnError(GstMessage* message);
    void OnVolumeNotified();
    void OnEndOfStream();
    // Moves the pipeline towards what the user wants, holding it paused
    // while the stream buffers.
    void Steer();
    // Back to the beginning with nothing held: the sound server's stream
    // and the connection are let go.
    void Reset();
    // Stopped, with why the source stopped short (None: it did not).
    void End(PlayFailure failure);
    void Fail(PlayFailure failure);
    void Poll();
    void QueryDuration();
    bool IsSourceMessage(GstMessage* message) const;
    bool IsSinkMessage(GstMessage* message) const;

    GstElement* pipeline_ = nullptr;
    GstElement* sink_ = nullptr;
    guint busWatch_ = 0;
    gulong volumeHandler_ = 0;
    QTimer busPoll_;
    QTimer poll_;
    QTimer cutWait_;

    QString url_;
    Want want_ = Want::Stop;
    GstState reached_ = GST_STATE_NULL;
    int buffer_ = -1;         // no buffering reported since the stream began
    bool prerolled_ = false;  // sound was decoded and waits at the sink
    bool cutOff_ = false;     // the download broke off after sound came
    bool heard_ = false;      // the sink's clock has moved since PLAYING
    bool missingAudioDecoder_ = false;
    std::atomic<bool> streamCame_ = false;  // the source has sent bytes
    qint64 playingFrom_ = -1;               // where PLAYING was reached
    PlayFailure failure_ = PlayFailure::None;
    double volume_ = 0.5;
};

}  // namespace lumiqo
