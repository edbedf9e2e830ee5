#include "platform/browser/CookieBridge.h"

#include <QNetworkCookie>
#include <QWebEngineCookieStore>

namespace lumiqo {

CookieBridge::CookieBridge(QWebEngineCookieStore* store, QObject* parent) : QNetworkCookieJar(parent), store_(store)
{
    // The engine names cookies as this jar does ("host" for a host-only
    // cookie, ".domain" for a domain cookie), so a cookie coming back from the
    // engine replaces the one set here instead of standing beside it.
    connect(store_, &QWebEngineCookieStore::cookieAdded, this,
            [this](const QNetworkCookie& cookie) { insertCookie(cookie); });
    connect(store_, &QWebEngineCookieStore::cookieRemoved, this,
            [this](const QNetworkCookie& cookie) { deleteCookie(cookie); });
    store_->loadAllCookies();
}

bool CookieBridge::setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url)
{
    // Kept here at once, for the pane's next request; the engine gets each
    // cookie this jar takes, as the reply gave it, for the reply's address.
    const bool taken = QNetworkCookieJar::setCookiesFromUrl(cookies, url);
    for (const QNetworkCookie& cookie : cookies) {
        QNetworkCookie normalized = cookie;
        normalized.normalize(url);
        if (validateCookie(normalized, url))
            store_->setCookie(cookie, url);
    }
    return taken;
}

}  // namespace lumiqo
