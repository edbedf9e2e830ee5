/*
 * Decides for each address whether to go direct or through a proxy, and shares one set of proxy
 * credentials among the network stacks. The constructor fixes the source of the decision,
 * environment or desktop, and ProxyFor follows it from then on. Routes are handed out without user
 * or password; a stack gets those through Answer when the proxy demands them. The mutex guards the
 * credentials, their generation, the stacks' marks and the desktop route cache. Answer uses
 * asking_ and cancelled_ outside that lock, so its calls belong on one thread.
 */
#include "platform/network/ProxyDecision.h"

#include "platform/network/ProxyDialog.h"

#include <QAuthenticator>
#include <QHostAddress>
#include <QMutexLocker>
#include <QNetworkProxyFactory>

namespace lumiqo {
namespace {

// The first of the two spellings that is set; the lower-case one is the
// older convention and wins, as in curl and wget.
QString FirstSet(const QProcessEnvironment& environment, const char* lower, const char* upper)
{
    for (const char* name : {lower, upper}) {
        const QString value = environment.value(QString::fromLatin1(name)).trimmed();
        // A variable that is set but blank counts as unset, so the upper-case spelling then
        // decides.
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QNetworkProxy ProxyFromAddress(QString address)
{
    if (!address.contains(QLatin1String("://")))
        address.prepend(QLatin1String("http://"));
    const QUrl url(address);
    if (!url.isValid() || url.host().isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const bool socks = url.scheme().startsWith(QLatin1String("socks"));
    // The port falls back to 1080 for SOCKS and 80 otherwise. Decoding turns a password written
    // p%40ss into p@ss, as the proxy expects it.
    return QNetworkProxy(socks ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy, url.host(),
                         quint16(url.port(socks ? 1080 : 80)), url.userName(QUrl::FullyDecoded),
                         url.password(QUrl::FullyDecoded));
}

// Fills in the default port and leaves out the path, so https addresses with no port and with :443
// share one cached route per host.
QString RouteKey(const QUrl& address)
{
    return address.scheme() + QLatin1String("://") + address.host() + QLatin1Char(':') +
           QString::number(address.port(address.scheme() == QLatin1String("https") ? 443 : 80));
}

// What the stacks are given: where to go, never who the user is.
QNetworkProxy WithoutCredentials(QNetworkProxy proxy)
{
    proxy.setUser(QString());
    proxy.setPassword(QString());
    return proxy;
}

}  // namespace

ProxyDecision& ProxyDecision::Instance()
{
    // The environment is read on the first call only; later changes to it have no effect.
    static ProxyDecision decision(QProcessEnvironment::systemEnvironment());
    return decision;
}

ProxyDecision::ProxyDecision(const QProcessEnvironment& environment)
{
    const QString named = FirstSet(environment, "http_proxy", "HTTP_PROXY");
    if (named.isEmpty()) {
        // Returning here leaves noProxy_ empty: no_proxy counts only together with http_proxy.
        source_ = Source::Desktop;
        return;
    }
    // Stays Environment even when the address proves unusable, so the run goes direct instead of
    // turning to the desktop's settings.
    source_ = Source::Environment;
    environmentProxy_ = ProxyFromAddress(named);
    // Said once a run, as the decision is taken once; the address itself is
    // not repeated, as it may hold a password.
    if (environmentProxy_.type() == QNetworkProxy::NoProxy)
        qWarning("lumiqo：http_proxy 中的代理服务器地址无法使用，将直接连接");
    if (!environmentProxy_.user().isEmpty())
        credentials_ = ProxyCredentials{environmentProxy_.user(), environmentProxy_.password()};
    // Counts the sets of credentials known so far; 0 means none yet. TakeForStack compares each
    // stack's mark with it.
    generation_ = credentials_ ? 1 : 0;
    for (const QString& entry : FirstSet(environment, "no_proxy", "NO_PROXY").split(QLatin1Char(','))) {
        if (!entry.trimmed().isEmpty())
            noProxy_ << entry.trimmed().toLower();
    }
}

bool ProxyDecision::Bypassed(const QString& rawHost, int port) const
{
    const QString host = rawHost.toLower();
    const QHostAddress ip(host);
    // Each entry is a copy, since the steps below cut it down to a bare host name before
    // comparing.
    for (QString entry : noProxy_) {
        if (entry == QLatin1String("*"))
            return true;
        if (entry.contains(QLatin1Char('/'))) {
            // An address range, 10.0.0.0/8
            if (!ip.isNull() && ip.isInSubnet(QHostAddress::parseSubnet(entry)))
                return true;
            // A range is matched only against a host written as an IP address; names are not
            // resolved, and the entry is not tried as a name.
            continue;
        }
        // host:port names that port only (an IPv6 address has more colons).
        const qsizetype colon = entry.lastIndexOf(QLatin1Char(':'));
        // example.com:8080 is skipped unless the port is 8080, then shortened to example.com. An
        // entry such as ::1 has more than one colon and stays whole.
        if (colon > 0 && entry.count(QLatin1Char(':')) == 1) {
            if (entry.mid(colon + 1).toInt() != port)
                continue;
            entry.truncate(colon);
        }
        // *.example.com becomes .example.com and then example.com, so it covers the domain itself
        // as well as its subdomains.
        if (entry.startsWith(QLatin1String("*.")))
            entry.remove(0, 1);
        if (entry.startsWith(QLatin1Char('.')))
            entry.remove(0, 1);
        if (entry.startsWith(QLatin1Char('[')) && entry.endsWith(QLatin1Char(']')))
            entry = entry.mid(1, entry.size() - 2);
        // The added dot keeps example.com from matching notexample.com.
        if (host == entry || host.endsWith(QLatin1Char('.') + entry))
            return true;
    }
    return false;
}

QNetworkProxy ProxyDecision::EnvironmentProxyFor(const QUrl& address) const
{
    if (Bypassed(address.host(), address.port(address.scheme() == QLatin1String("https") ? 443 : 80)))
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return WithoutCredentials(environmentProxy_);
}

// The lock is let go during the system query, which may be slow. Two threads may therefore look up
// the same key at once, and the later insert replaces the earlier.
QNetworkProxy ProxyDecision::DesktopProxyFor(const QUrl& address)
{
    const QString key = RouteKey(address);
    {
        const QMutexLocker lock(&mutex_);
        if (desktopRoutes_.contains(key))
            return desktopRoutes_.value(key);
    }
    // Asked once per host: libproxy may fetch and run a PAC script.
    QNetworkProxy route(QNetworkProxy::NoProxy);
    // The list is in order of preference: the first HTTP or SOCKS5 proxy wins, an entry for no
    // proxy ends the search with a direct route, and other types are passed over.
    for (const QNetworkProxy& proxy : QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(address))) {
        if (proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::Socks5Proxy) {
            route = proxy;
            break;
        }
        if (proxy.type() == QNetworkProxy::NoProxy)
            break;
    }
    const QMutexLocker lock(&mutex_);
    // Credentials already held, perhaps typed by the user, are not replaced by a route's own. They
    // are picked up before the route is stripped and cached.
    if (!route.user().isEmpty() && !credentials_) {
        credentials_ = ProxyCredentials{route.user(), route.password()};
        ++generation_;
    }
    route = WithoutCredentials(route);
    desktopRoutes_.insert(key, route);
    return route;
}

QNetworkProxy ProxyDecision::ProxyFor(const QUrl& address)
{
    switch (source_) {
        case Source::Environment:
            return EnvironmentProxyFor(address);
        case Source::Desktop:
            return DesktopProxyFor(address);
        case Source::None:
            break;
    }
    return QNetworkProxy(QNetworkProxy::NoProxy);
}

std::optional<ProxyCredentials> ProxyDecision::Credentials() const
{
    const QMutexLocker lock(&mutex_);
    return credentials_;
}

// Gives a stack each generation of credentials once. With generation_ at 1, a stack marked 0
// receives them and is marked 1; if it asks again, the proxy has refused them and it gets nothing
// until generation_ reaches 2.
std::optional<ProxyCredentials> ProxyDecision::TakeForStack(NetworkStack stack)
{
    const QMutexLocker lock(&mutex_);
    int& tried = tried_[std::size_t(stack)];
    if (!credentials_ || tried >= generation_)
        return std::nullopt;
    tried = generation_;
    return credentials_;
}

// Tries known credentials first, then refuses if a question is open or this request was cancelled,
// and only then asks the user.
void ProxyDecision::Answer(NetworkStack stack, const QString& proxyName, QAuthenticator* authenticator,
                           const QUrl& request)
{
    if (const auto known = TakeForStack(stack)) {
        authenticator->setUser(known->user);
        authenticator->setPassword(known->password);
        return;
    }
    // A stack that asks while the question is open cannot wait for it (its
    // answer is wanted now): it is refused, and the user asked only once.
    if (asking_ || (!request.isEmpty() && request == cancelled_)) {
        *authenticator = QAuthenticator();
        return;
    }
    // Set before asking, because another stack's request can arrive while the question is open.
    // The mutex is not held meanwhile, so routes can still be looked up.
    asking_ = true;
    const std::optional<ProxyCredentials> answer = asker_ ? asker_(proxyName) : AskProxyCredentials(proxyName);
    asking_ = false;
    if (!answer) {
        // Only the latest cancelled address is remembered; a request for a different one asks
        // again.
        cancelled_ = request;
        // A null authenticator is a refusal; an empty name would be sent.
        *authenticator = QAuthenticator();
        return;
    }
    cancelled_.clear();
    {
        const QMutexLocker lock(&mutex_);
        credentials_ = answer;
        ++generation_;
        // This stack gets the new answer just below, so it is marked as having tried it. If it
        // comes back, the user is asked again, while the other stacks still get their one try.
        tried_[std::size_t(stack)] = generation_;
    }
    authenticator->setUser(answer->user);
    authenticator->setPassword(answer->password);
}

}  // namespace lumiqo
