#pragma once

#include <QString>
#include <QUrl>

namespace lumiqo {

// Lumiqo's own pages for what went wrong in the browser pane, in Chinese,
// without scripts: a page that could not be loaded, and a page whose renderer
// died again right after it was reloaded.
QString LoadFailedPage(const QUrl& address, int errorCode);
QString RendererDiedPage(const QUrl& address);

// The same page naming the given proxy ("host:port"; empty when none is known).
QString LoadFailedPage(const QUrl& address, int errorCode, const QString& proxy);

// The proxy the engine goes through, as "host:port" without user or password:
// Qt's application proxy, else the environment's http_proxy. Empty if none.
QString ProxyName();

}  // namespace lumiqo
