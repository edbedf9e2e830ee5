#pragma once

#include <QMutex>
#include <QNetworkProxy>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <functional>
#include <optional>

class QAuthenticator;

namespace lumiqo {

// The three network stacks that reach the service: the engine's pages, the
// reply pane (Qt Network) and the player (GStreamer).
enum class NetworkStack { Engine, Reply, Player };

// A user name and password for the proxy, kept in memory only.
struct ProxyCredentials {
    QString user;
    QString password;
};

// Which proxy the service's hosts are reached through, taken once per run and
// given alike to every stack. A proxy named in the environment wins
// (http_proxy or HTTP_PROXY, with no_proxy or NO_PROXY); otherwise the
// desktop's settings as Qt Network reads them (libproxy: GNOME, KDE; manual
// or automatic). The proxy's password, from its address or asked once, is
// kept here for the rest of the run.
class ProxyDecision {
public:
    enum class Source { None, Environment, Desktop };

    // The run's decision, taken from the process environment on first use.
    static ProxyDecision& Instance();

    explicit ProxyDecision(const QProcessEnvironment& environment);
    ProxyDecision(const ProxyDecision&) = delete;
    ProxyDecision& operator=(const ProxyDecision&) = delete;

    Source From() const { return source_; }

    // The proxy a request for this address goes through, without
    // credentials; QNetworkProxy::NoProxy when it goes direct. Safe from any
    // thread.
    QNetworkProxy ProxyFor(const QUrl& address);

    // The credentials known now, from the proxy's address or the user.
    std::optional<ProxyCredentials> Credentials() const;

    // A proxy asked `stack` for credentials. Gives the known ones when that
    // stack has not tried them yet; otherwise (none known, or they were just
    // refused) asks the user, once for all stacks. Leaves the authenticator
    // null when the user cancels, or when another question is already open.
    // The engine asks again for a load the user has just cancelled; a
    // request address names it, and that load is refused without asking.
    void Answer(NetworkStack stack, const QString& proxyName, QAuthenticator* authenticator,
                const QUrl& request = QUrl());

    // Credentials for `stack` to send without being asked, marking them tried.
    std::optional<ProxyCredentials> TakeForStack(NetworkStack stack);

    // How the user is asked; the dialog unless replaced.
    using Asker = std::function<std::optional<ProxyCredentials>(const QString& proxyName)>;
    void SetAsker(Asker asker) { asker_ = std::move(asker); }

private:
    QNetworkProxy EnvironmentProxyFor(const QUrl& address) const;
    QNetworkProxy DesktopProxyFor(const QUrl& address);
    bool Bypassed(const QString& host, int port) const;

    Source source_ = Source::None;
    QNetworkProxy environmentProxy_{QNetworkProxy::NoProxy};
    QStringList noProxy_;
    mutable QMutex mutex_;
    QHash<QString, QNetworkProxy> desktopRoutes_;
    std::optional<ProxyCredentials> credentials_;
    // Each answer gets a new number; a stack that asks again after trying the
    // latest one was refused it.
    int generation_ = 0;
    std::array<int, 3> tried_{};
    bool asking_ = false;
    QUrl cancelled_;
    Asker asker_;
};

}  // namespace lumiqo
