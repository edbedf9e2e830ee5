#include "platform/browser/ProxyRoutes.h"

#include "app/Endpoints.h"
#include "platform/network/ProxyDecision.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>

namespace lumiqo {
namespace {

QString ProxyName(const QNetworkProxy& proxy)
{
    return QStringLiteral("%1:%2").arg(proxy.hostName()).arg(proxy.port());
}

class DecisionFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        return {ProxyDecision::Instance().ProxyFor(query.url())};
    }
};

}  // namespace

void GiveEngineTheProxy()
{
    // The engine takes one proxy for all its pages: the one for the service's
    // result list, whose host the pages share. With the system configuration
    // on it would read only the environment, never the desktop.
    const QUrl pages(QString::fromStdU16String(Endpoints().searchAddressPrefix));
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    QNetworkProxy::setApplicationProxy(ProxyDecision::Instance().ProxyFor(pages));
}

void AnswerEngineProxy(const QUrl& requestUrl, QAuthenticator* authenticator, const QString& proxyHost)
{
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    const QString name = proxy.hostName() == proxyHost ? ProxyName(proxy) : proxyHost;
    ProxyDecision::Instance().Answer(NetworkStack::Engine, name, authenticator, requestUrl);
}

bool EngineRoutesAlike(const QUrl& address)
{
    const QNetworkProxy engine = QNetworkProxy::applicationProxy();
    const QNetworkProxy reply = ProxyDecision::Instance().ProxyFor(address);
    if (engine.type() == QNetworkProxy::NoProxy || reply.type() == QNetworkProxy::NoProxy)
        return engine.type() == reply.type();
    return engine.type() == reply.type() && engine.hostName() == reply.hostName() && engine.port() == reply.port();
}

void RouteThroughProxy(QNetworkAccessManager* network)
{
    network->setProxyFactory(new DecisionFactory);
    QObject::connect(network, &QNetworkAccessManager::proxyAuthenticationRequired, network,
                     [](const QNetworkProxy& proxy, QAuthenticator* authenticator) {
                         ProxyDecision::Instance().Answer(NetworkStack::Reply, ProxyName(proxy), authenticator);
                     });
}

}  // namespace lumiqo
