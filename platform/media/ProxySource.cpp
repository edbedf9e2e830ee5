#include "platform/media/ProxySource.h"

#include "platform/network/ProxyDecision.h"

#include <QUrl>

#include <gst/gst.h>

#include <mutex>

namespace lumiqo {
namespace {

// GStreamer's HTTP source reads http_proxy by itself and knows nothing of
// no_proxy or the desktop; a source told "direct://" goes straight to the host.
constexpr char kDirect[] = "direct://";

gboolean OnSourceSetup(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count < 2 || !G_VALUE_HOLDS_OBJECT(&values[1]))
        return TRUE;
    GObject* source = G_OBJECT(g_value_get_object(&values[1]));
    if (!source || !g_object_class_find_property(G_OBJECT_GET_CLASS(source), "proxy") ||
        !g_object_class_find_property(G_OBJECT_GET_CLASS(source), "location"))
        return TRUE;
    gchar* location = nullptr;
    g_object_get(source, "location", &location, nullptr);
    const QUrl address(QString::fromUtf8(location));
    g_free(location);

    ProxyDecision& decision = ProxyDecision::Instance();
    const QNetworkProxy proxy = decision.ProxyFor(address);
    if (proxy.type() != QNetworkProxy::HttpProxy && proxy.type() != QNetworkProxy::Socks5Proxy) {
        g_object_set(source, "proxy", kDirect, nullptr);
        return TRUE;
    }
    const QString scheme =
        proxy.type() == QNetworkProxy::Socks5Proxy ? QStringLiteral("socks5") : QStringLiteral("http");
    const QByteArray uri = QStringLiteral("%1://%2:%3").arg(scheme, proxy.hostName()).arg(proxy.port()).toUtf8();
    g_object_set(source, "proxy", uri.constData(), nullptr);
    // The player cannot ask: it sends what the other stacks were given.
    if (const auto credentials = decision.Credentials()) {
        g_object_set(source, "proxy-id", credentials->user.toUtf8().constData(), "proxy-pw",
                     credentials->password.toUtf8().constData(), nullptr);
    }
    return TRUE;  // stays for the next source
}

void HookSourceSetup(const char* bin)
{
    GstElementFactory* factory = gst_element_factory_find(bin);
    if (!factory)
        return;
    auto* loaded = GST_ELEMENT_FACTORY(gst_plugin_feature_load(GST_PLUGIN_FEATURE(factory)));
    gst_object_unref(factory);
    if (!loaded)
        return;
    const GType type = gst_element_factory_get_element_type(loaded);
    // A class's signals exist once the class does; it is kept for the hook.
    g_type_class_ref(type);
    const guint signal = g_signal_lookup("source-setup", type);
    if (signal != 0)
        g_signal_add_emission_hook(signal, 0, OnSourceSetup, nullptr, nullptr);
    gst_object_unref(loaded);
}

}  // namespace

void RouteMediaThroughProxy()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Qt Multimedia has started GStreamer already; this only makes sure.
        gst_init(nullptr, nullptr);
        // Whichever bin Qt Multimedia makes the source in.
        HookSourceSetup("uridecodebin");
        HookSourceSetup("playbin");
    });
}

}  // namespace lumiqo
