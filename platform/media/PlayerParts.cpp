/*
 * Supplies the GStreamer engine with its output element and with the judgements it makes about
 * addresses and bus messages. No state is kept between calls. Openable is asked before a pipeline
 * is started, and MakeAudioSink while the engine is built. FailureOf and LacksAudioDecoder meet in
 * GstEngine::OnError, where a decoder noted as missing earlier decides what a missing plugin
 * means.
 */
#include "platform/media/PlayerParts.h"

namespace lumiqo {
namespace {

// What the desktop calls this stream (its application's name: the media
// name is the sink's own, or the song's title), and how it files it.
constexpr char kClientName[] = "Lumiqo";
constexpr char kStreamProperties[] =
    "props, media.role=(string)music, application.name=(string)Lumiqo, "
    "application.icon_name=(string)org.lumiqo.Lumiqo";

}  // namespace

// The element comes back with a floating reference for the caller to sink, or null when neither
// factory can make one.
GstElement* MakeAudioSink()
{
    if (GstElement* pulse = gst_element_factory_make("pulsesink", nullptr)) {
        g_object_set(pulse, "client-name", kClientName, nullptr);
        if (GstStructure* properties = gst_structure_from_string(kStreamProperties, nullptr)) {
            g_object_set(pulse, "stream-properties", properties, nullptr);
            gst_structure_free(properties);
        }
        return pulse;
    }
    return gst_element_factory_make("autoaudiosink", nullptr);
}

bool Openable(const QString& url)
{
    const QByteArray uri = url.toUtf8();
    // A string without a scheme, such as song.mp3, fails here, so the protocol is only taken from
    // a well-formed address.
    if (!gst_uri_is_valid(uri.constData()))
        return false;
    gchar* protocol = gst_uri_get_protocol(uri.constData());
    const bool supported = gst_uri_protocol_is_supported(GST_URI_SRC, protocol);
    g_free(protocol);
    return supported;
}

PlayFailure FailureOf(const GError* error)
{
    // The domain is tested first because each domain numbers its codes on its own.
    if (error->domain == GST_RESOURCE_ERROR) {
        switch (error->code) {
            case GST_RESOURCE_ERROR_NOT_FOUND:
                return PlayFailure::NotFound;
            case GST_RESOURCE_ERROR_OPEN_READ:
            case GST_RESOURCE_ERROR_OPEN_READ_WRITE:
            case GST_RESOURCE_ERROR_READ:
            case GST_RESOURCE_ERROR_SEEK:
            case GST_RESOURCE_ERROR_NOT_AUTHORIZED:
            case GST_RESOURCE_ERROR_BUSY:
                return PlayFailure::Unreachable;
            default:
                return PlayFailure::Other;
        }
    }
    if (error->domain == GST_STREAM_ERROR) {
        switch (error->code) {
            case GST_STREAM_ERROR_TYPE_NOT_FOUND:
            case GST_STREAM_ERROR_WRONG_TYPE:
            case GST_STREAM_ERROR_CODEC_NOT_FOUND:
            case GST_STREAM_ERROR_DECODE:
            case GST_STREAM_ERROR_DEMUX:
            case GST_STREAM_ERROR_FORMAT:
                return PlayFailure::NotAudio;
            // GST_STREAM_ERROR_FAILED lands here; OnError turns it into Unreachable when the
            // source reported it.
            default:
                return PlayFailure::Other;
        }
    }
    return PlayFailure::Other;
}

bool LacksAudioDecoder(GstMessage* message)
{
    const GstStructure* structure = gst_message_get_structure(message);
    if (!structure || !gst_structure_has_name(structure, "missing-plugin"))
        return false;
    const GValue* detail = gst_structure_get_value(structure, "detail");
    if (!detail || !GST_VALUE_HOLDS_CAPS(detail))
        return false;
    const GstCaps* caps = gst_value_get_caps(detail);
    // Empty and ANY caps have no structure at index 0, so both are ruled out first. audio/x-ac3
    // gives true, video/x-h264 false.
    return caps && !gst_caps_is_empty(caps) && !gst_caps_is_any(caps) &&
           g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), "audio/");
}

}  // namespace lumiqo
