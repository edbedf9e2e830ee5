#include "platform/media/GstEngine.h"

#include "platform/media/AudioStack.h"
#include "platform/media/PlayerParts.h"
#include "platform/media/ProxySource.h"

#include <QAbstractEventDispatcher>
#include <QLoggingCategory>

#include <gst/audio/streamvolume.h>

// What the pipeline reported, for a developer (LUMIQO_DEBUG=1).
Q_LOGGING_CATEGORY(lcMedia, "lumiqo.media", qEnvironmentVariableIsSet("LUMIQO_DEBUG") ? QtDebugMsg : QtWarningMsg)

namespace lumiqo {
namespace {

// How often the clock is read while sound is awaited at the sink, and while
// it plays; and how often the bus is read when the event loop is not GLib's.
constexpr int kAwaitSoundMs = 15;
constexpr int kPositionMs = 200;
constexpr int kBusPollMs = 10;
// How long what came of a cut download may take to become sound.
constexpr int kCutWaitMs = 5000;

// Raised on a thread of the sound server's: handed to the main thread through
// the bus, which outlives the handler.
void PostVolumeChange(GObject* pipeline, GParamSpec*, gpointer)
{
    gst_element_post_message(GST_ELEMENT(pipeline),
                             gst_message_new_application(GST_OBJECT(pipeline), gst_structure_new_empty("volume")));
}

bool EventLoopIsGlib()
{
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    return dispatcher && dispatcher->inherits("QEventDispatcherGlib");
}

}  // namespace

GstEngine::GstEngine(QObject* parent) : MediaEngine(parent)
{
    StartAudioStack();
    pipeline_ = gst_element_factory_make("playbin", "lumiqo-player");
    if (!pipeline_)
        return;  // every address then fails to open
    gst_object_ref_sink(pipeline_);
    // Audio alone; the volume is left to the sink, where the desktop sees it.
    gst_util_set_object_arg(G_OBJECT(pipeline_), "flags", "audio+buffering");
    sink_ = MakeAudioSink();
    if (sink_) {
        gst_object_ref_sink(sink_);
        g_object_set(pipeline_, "audio-sink", sink_, nullptr);
    }
    g_signal_connect(pipeline_, "source-setup", G_CALLBACK(&GstEngine::OnSourceSetup), this);
    volumeHandler_ = g_signal_connect(pipeline_, "notify::volume", G_CALLBACK(PostVolumeChange), nullptr);
    gst_stream_volume_set_volume(GST_STREAM_VOLUME(pipeline_), GST_STREAM_VOLUME_FORMAT_CUBIC, volume_);

    GstBus* bus = gst_element_get_bus(pipeline_);
    if (EventLoopIsGlib()) {
        busWatch_ = gst_bus_add_watch(bus, &GstEngine::OnBusMessage, this);
    } else {
        connect(&busPoll_, &QTimer::timeout, this, [this, bus] {
            while (GstMessage* message = gst_bus_pop(bus)) {
                Handle(message);
                gst_message_unref(message);
            }
        });
        busPoll_.start(kBusPollMs);
    }
    gst_object_unref(bus);
    connect(&poll_, &QTimer::timeout, this, &GstEngine::Poll);
    cutWait_.setSingleShot(true);
    cutWait_.setInterval(kCutWaitMs);
    connect(&cutWait_, &QTimer::timeout, this, [this] { Fail(PlayFailure::CutBeforeSound); });
}

GstEngine::~GstEngine()
{
    if (!pipeline_)
        return;
    g_signal_handler_disconnect(pipeline_, volumeHandler_);
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    if (busWatch_) {
        GstBus* bus = gst_element_get_bus(pipeline_);
        gst_bus_remove_watch(bus);
        gst_object_unref(bus);
    }
    busPoll_.stop();
    if (sink_)
        gst_object_unref(sink_);
    gst_object_unref(pipeline_);
}

void GstEngine::OnSourceSetup(GstElement*, GstElement* source, gpointer self)
{
    RouteThroughProxy(source);
    // Marks the stream's first bytes, on the source's thread; the pipeline
    // stops before the engine goes.
    GstPad* pad = gst_element_get_static_pad(source, "src");
    if (!pad)
        return;
    gst_pad_add_probe(
        pad, GST_PAD_PROBE_TYPE_BUFFER,
        [](GstPad*, GstPadProbeInfo*, gpointer engine) {
            static_cast<GstEngine*>(engine)->streamCame_ = true;
            return GST_PAD_PROBE_REMOVE;
        },
        self, nullptr);
    gst_object_unref(pad);
}

gboolean GstEngine::OnBusMessage(GstBus*, GstMessage* message, gpointer self)
{
    static_cast<GstEngine*>(self)->Handle(message);
    return G_SOURCE_CONTINUE;
}

void GstEngine::Open(const QString& url)
{
    url_ = url;
    if (url.isEmpty()) {
        End(PlayFailure::None);
        return;
    }
    if (!pipeline_ || !Openable(url)) {
        Fail(pipeline_ ? PlayFailure::BadAddress : PlayFailure::Other);
        return;
    }
    Reset();
    failure_ = PlayFailure::None;
    g_object_set(pipeline_, "uri", url.toUtf8().constData(), nullptr);
    want_ = Want::Play;
    Steer();
    emit StateChanged();
}

void GstEngine::Play()
{
    if (url_.isEmpty() || !pipeline_)
        return;
    // After the end, a failure or a stop: from the beginning again.
    if (want_ == Want::Stop) {
        Open(url_);
        return;
    }
    want_ = Want::Play;
    Steer();
    emit StateChanged();
}

void GstEngine::Pause()
{
    if (want_ == Want::Stop)
        return;
    want_ = Want::Pause;
    Steer();
    emit StateChanged();
}

void GstEngine::Stop()
{
    if (want_ == Want::Stop && failure_ == PlayFailure::None)
        return;
    End(PlayFailure::None);
}

void GstEngine::SetVolume(double volume)
{
    volume_ = qBound(0.0, volume, 1.0);
    if (pipeline_)
        gst_stream_volume_set_volume(GST_STREAM_VOLUME(pipeline_), GST_STREAM_VOLUME_FORMAT_CUBIC, volume_);
}

void GstEngine::SetPosition(qint64 milliseconds)
{
    if (!pipeline_ || !prerolled_)
        return;
    gst_element_seek_simple(pipeline_, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                            milliseconds * GST_MSECOND);
}

PlayState GstEngine::State() const
{
    switch (want_) {
        case Want::Stop:
            return PlayState::Stopped;
        case Want::Pause:
            return PlayState::Paused;
        case Want::Play:
            break;
    }
    if (reached_ == GST_STATE_PLAYING && heard_)
        return PlayState::Playing;
    if (buffer_ >= 0 && buffer_ < 100)
        return PlayState::Buffering;
    return PlayState::Connecting;
}

qint64 GstEngine::Position() const
{
    gint64 position = 0;
    if (!pipeline_ || reached_ < GST_STATE_PAUSED || !gst_element_query_position(pipeline_, GST_FORMAT_TIME, &position))
        return 0;
    return position / GST_MSECOND;
}

void GstEngine::Handle(GstMessage* message)
{
    switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_STATE_CHANGED:
            OnStateChanged(message);
            break;
        case GST_MESSAGE_ASYNC_DONE:
            qCDebug(lcMedia) << "prerolled";
            prerolled_ = true;
            cutWait_.stop();
            QueryDuration();
            Steer();
            break;
        case GST_MESSAGE_BUFFERING:
            OnBuffering(message);
            break;
        case GST_MESSAGE_DURATION_CHANGED:
            QueryDuration();
            break;
        case GST_MESSAGE_ERROR:
            OnError(message);
            break;
        case GST_MESSAGE_EOS:
            OnEndOfStream();
            break;
        case GST_MESSAGE_APPLICATION:
            if (gst_message_has_name(message, "volume"))
                OnVolumeNotified();
            break;
        case GST_MESSAGE_ELEMENT:
            missingAudioDecoder_ = missingAudioDecoder_ || LacksAudioDecoder(message);
            break;
        default:
            break;
    }
}

void GstEngine::OnVolumeNotified()
{
    // Until sound flows, the stream's volume is the sound server's guess (a
    // restored one, say): the bar's own is set again once it plays.
    if (!heard_)
        return;
    const double volume = gst_stream_volume_get_volume(GST_STREAM_VOLUME(pipeline_), GST_STREAM_VOLUME_FORMAT_CUBIC);
    // Our own change comes back too; only the desktop's is news.
    if (qAbs(volume - volume_) > 0.004) {
        volume_ = volume;
        emit VolumeChanged(volume);
    }
}

void GstEngine::OnStateChanged(GstMessage* message)
{
    if (GST_MESSAGE_SRC(message) != GST_OBJECT(pipeline_))
        return;
    GstState old = GST_STATE_NULL;
    GstState now = GST_STATE_NULL;
    gst_message_parse_state_changed(message, &old, &now, nullptr);
    qCDebug(lcMedia) << "state" << gst_element_state_get_name(now);
    reached_ = now;
    if (now == GST_STATE_PLAYING) {
        heard_ = false;
        playingFrom_ = Position();
        poll_.start(kAwaitSoundMs);
    } else {
        poll_.stop();
    }
    emit StateChanged();
}

void GstEngine::OnBuffering(GstMessage* message)
{
    // Once the download broke off, nothing more will come: what is held is
    // played out.
    if (cutOff_)
        return;
    gint percent = 0;
    gst_message_parse_buffering(message, &percent);
    qCDebug(lcMedia) << "buffering" << percent;
    if (percent == buffer_)
        return;
    buffer_ = percent;
    Steer();
    emit StateChanged();
}

void GstEngine::OnError(GstMessage* message)
{
    GError* error = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(message, &error, &debug);
    PlayFailure failure = IsSinkMessage(message) ? PlayFailure::NoOutput : FailureOf(error);
    if (error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_MISSING_PLUGIN)
        failure = missingAudioDecoder_ ? PlayFailure::Other : PlayFailure::NotAudio;
    // The HTTP source over libsoup 3 (which GStreamer takes wherever it is
    // installed, as on any GNOME desktop) says nothing of its own when the
    // server hangs up: its loop just stops on the failed read, "Internal
    // data stream error". Over libsoup 2.4 the same is a read error.
    if (IsSourceMessage(message) && error->domain == GST_STREAM_ERROR && error->code == GST_STREAM_ERROR_FAILED)
        failure = PlayFailure::Unreachable;
    qCDebug(lcMedia) << "error from" << GST_OBJECT_NAME(GST_MESSAGE_SRC(message)) << g_quark_to_string(error->domain)
                     << error->code << error->message << (debug ? debug : "") << "prerolled" << prerolled_;
    g_clear_error(&error);
    g_free(debug);
    // The source lost the connection after the stream had begun to come:
    // what arrived is played, and the end says it was cut. The source says
    // so more than once.
    if (IsSourceMessage(message) && cutOff_)
        return;
    if (IsSourceMessage(message) && streamCame_ && failure == PlayFailure::Unreachable) {
        cutOff_ = true;
        buffer_ = -1;
        // Cut before the first sound was ready: GStreamer may never get it
        // ready from what came.
        if (!prerolled_)
            cutWait_.start();
        Steer();
        emit StateChanged();
        return;
    }
    Fail(failure);
}

void GstEngine::OnEndOfStream()
{
    qCDebug(lcMedia) << "end of stream";
    emit PositionChanged(0);
    End(cutOff_ ? PlayFailure::CutOff : PlayFailure::None);
}

void GstEngine::Steer()
{
    if (!pipeline_ || want_ == Want::Stop)
        return;
    GstState current = GST_STATE_NULL;
    GstState pending = GST_STATE_VOID_PENDING;
    gst_element_get_state(pipeline_, &current, &pending, 0);
    const GstState asked = pending == GST_STATE_VOID_PENDING ? current : pending;
    // The first step is never turned back mid-way: a change of course while
    // the pipeline prerolls can lock its threads against each other. What was
    // wanted meanwhile is done once the first sound waits at the sink.
    if (!prerolled_ && asked == GST_STATE_PLAYING)
        return;
    // Once the stream is buffered, PLAYING is asked even before the first
    // sound waits at the sink: the pipeline goes on to play as soon as it has
    // prerolled, on its own threads, without waiting for the event loop.
    // Before that, only PAUSED.
    const bool buffering = buffer_ >= 0 && buffer_ < 100;
    const bool ready = prerolled_ || buffer_ == 100;
    const GstState target = want_ == Want::Play && ready && !buffering ? GST_STATE_PLAYING : GST_STATE_PAUSED;
    if (asked == target)
        return;
    // A failure to change state is told on the bus, with its reason.
    gst_element_set_state(pipeline_, target);
}

void GstEngine::Reset()
{
    poll_.stop();
    cutWait_.stop();
    if (pipeline_) {
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        // What the last stream left on the bus is not about the next one.
        GstBus* bus = gst_element_get_bus(pipeline_);
        gst_bus_set_flushing(bus, TRUE);
        gst_bus_set_flushing(bus, FALSE);
        gst_object_unref(bus);
    }
    reached_ = GST_STATE_NULL;
    buffer_ = -1;
    prerolled_ = false;
    cutOff_ = false;
    heard_ = false;
    missingAudioDecoder_ = false;
    streamCame_ = false;
    emit DurationChanged(0);
}

void GstEngine::End(PlayFailure failure)
{
    Reset();
    want_ = Want::Stop;
    failure_ = failure;
    emit StateChanged();
}

void GstEngine::Fail(PlayFailure failure)
{
    End(failure);
    emit Failed();
}

void GstEngine::Poll()
{
    const qint64 position = Position();
    emit PositionChanged(position);
    if (heard_)
        return;
    if (position > playingFrom_) {
        heard_ = true;
        SetVolume(volume_);
        poll_.start(kPositionMs);
        emit StateChanged();
    }
}

void GstEngine::QueryDuration()
{
    gint64 duration = 0;
    if (pipeline_ && gst_element_query_duration(pipeline_, GST_FORMAT_TIME, &duration))
        emit DurationChanged(duration / GST_MSECOND);
}

bool GstEngine::IsSourceMessage(GstMessage* message) const
{
    GstObject* from = GST_MESSAGE_SRC(message);
    return GST_IS_ELEMENT(from) && GST_OBJECT_FLAG_IS_SET(from, GST_ELEMENT_FLAG_SOURCE);
}

bool GstEngine::IsSinkMessage(GstMessage* message) const
{
    GstObject* from = GST_MESSAGE_SRC(message);
    return sink_ && (from == GST_OBJECT(sink_) || gst_object_has_as_ancestor(from, GST_OBJECT(sink_)));
}

}  // namespace lumiqo
