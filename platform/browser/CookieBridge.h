#pragma once

#include <QNetworkCookieJar>

class QWebEngineCookieStore;

namespace lumiqo {

// A cookie jar for Qt Network that is the web engine's cookie store seen from
// the other side: it holds every cookie the engine's pages hold, and every
// cookie a reply sets through it goes into the engine too. So the reply pane
// sends the service the same session as the pages did.
class CookieBridge : public QNetworkCookieJar {
    Q_OBJECT

public:
    CookieBridge(QWebEngineCookieStore* store, QObject* parent);

    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) override;

private:
    QWebEngineCookieStore* store_;
};

}  // namespace lumiqo
