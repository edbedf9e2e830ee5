/*
 * Reads the address a player's source element is about to fetch, asks the shared ProxyDecision for
 * its route and writes the result back as properties of the element.
 */
#include "platform/media/ProxySource.h"

#include "platform/network/ProxyDecision.h"

#include <QUrl>

#include <gst/gst.h>

namespace lumiqo {
namespace {

// A source told "direct://" goes straight to the host.
constexpr char kDirect[] = "direct://";

bool HasProperty(GstElement* element, const char* name)
{
    return g_object_class_find_property(G_OBJECT_GET_CLASS(element), name) != nullptr;
}

}  // namespace

void RouteThroughProxy(GstElement* source)
{
    if (!source || !HasProperty(source, "proxy") || !HasProperty(source, "location"))
        return;
    gchar* location = nullptr;
    g_object_get(source, "location", &location, nullptr);
    const QUrl address(QString::fromUtf8(location));
    g_free(location);

    ProxyDecision& decision = ProxyDecision::Instance();
    // Has to come before Credentials(), because a desktop lookup may be what first fills them in.
    const QNetworkProxy proxy = decision.ProxyFor(address);
    if (proxy.type() != QNetworkProxy::HttpProxy && proxy.type() != QNetworkProxy::Socks5Proxy) {
        // Set explicitly: a source left without it would follow http_proxy by itself, even for a
        // bypassed host.
        g_object_set(source, "proxy", kDirect, nullptr);
        return;
    }
    const QString scheme =
        proxy.type() == QNetworkProxy::Socks5Proxy ? QStringLiteral("socks5") : QStringLiteral("http");
    const QByteArray uri = QStringLiteral("%1://%2:%3").arg(scheme, proxy.hostName()).arg(proxy.port()).toUtf8();
    g_object_set(source, "proxy", uri.constData(), nullptr);
    // The player cannot ask: it sends what the other stacks were given.
    if (const auto credentials = decision.Credentials()) {
        // Credentials() records no attempt, so reading them here does not use up the one try each
        // stack has in TakeForStack.
        g_object_set(source, "proxy-id", credentials->user.toUtf8().constData(), "proxy-pw",
                     credentials->password.toUtf8().constData(), nullptr);
    }
}

}  // namespace lumiqo
