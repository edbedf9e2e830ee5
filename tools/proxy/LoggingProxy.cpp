/*
 * Gathers each client's bytes in pending_ until a blank line ends the request head, then either
 * answers through Refuse or opens a second socket and relays the reply as it arrives. Every
 * complete head adds one entry to log_ and emits Logged, and the counts and lists are worked out
 * from that log alone. A connection serves one request, since both sides are told to close.
 */
#include "tools/proxy/LoggingProxy.h"

#include <QNetworkProxy>
#include <QTcpSocket>

namespace lumiqo {

LoggingProxy::~LoggingProxy()
{
    // The connections close as their sockets go, after the table of pending
    // requests: they must not reach it then.
    // Clients are the server's children, connections upstream this one's.
    for (const QObject* owner : {static_cast<const QObject*>(&server_), static_cast<const QObject*>(this)}) {
        // The search is recursive, so the pass over server_ also finds upstream sockets, which are
        // children of their client.
        for (QTcpSocket* socket : owner->findChildren<QTcpSocket*>())
            socket->disconnect(this);
    }
}

LoggingProxy::LoggingProxy(QObject* parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* client = server_.nextPendingConnection()) {
            connect(client, &QTcpSocket::readyRead, this, [this, client] { OnReadyRead(client); });
            // Dropping the entry keeps stale bytes from a later socket at the same address.
            // Deletion is deferred because the socket itself is emitting this signal.
            connect(client, &QTcpSocket::disconnected, this, [this, client] {
                pending_.remove(client);
                client->deleteLater();
            });
        }
    });
}

bool LoggingProxy::Listen(quint16 upstreamPort)
{
    upstreamPort_ = upstreamPort;
    return server_.listen(QHostAddress::LocalHost);
}

// User "u" and password "p" give "Basic dTpw". The whole value is compared, so the scheme's case
// counts too.
void LoggingProxy::RequireCredentials(const QString& user, const QString& password)
{
    authorization_ = "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

QList<QUrl> LoggingProxy::Passed() const
{
    QList<QUrl> passed;
    for (const Entry& entry : log_) {
        if (entry.status == 0)
            passed << entry.url;
    }
    return passed;
}

int LoggingProxy::RefusedCount(const QString& pathPrefix) const
{
    int count = 0;
    for (const Entry& entry : log_)
        count += entry.status == 407 && entry.url.path().startsWith(pathPrefix);
    return count;
}

// Each line in headers must bring its own "\r\n", as the text is joined unchanged.
void LoggingProxy::Refuse(QTcpSocket* client, const QUrl& url, int status, const QByteArray& reason,
                          const QByteArray& headers)
{
    log_ << Entry{url, status};
    client->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n" + headers +
                  "Content-Length: 0\r\nConnection: close\r\n\r\n");
    // Closes only after the queued reply has been written.
    client->disconnectFromHost();
    emit Logged();
}

void LoggingProxy::OnReadyRead(QTcpSocket* client)
{
    QByteArray& buffer = pending_[client];
    buffer += client->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.clear();
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    // value() yields an empty array for a missing part, so a malformed request line ends as a 405
    // instead of an index out of range.
    const QUrl url(QString::fromLatin1(requestLine.value(1)));
    if (requestLine.value(0) != "GET" || url.scheme() != QLatin1String("http") || url.host().isEmpty()) {
        Refuse(client, url, 405, "Method Not Allowed");
        return;
    }
    QByteArray passedHeaders;
    QByteArray authorization;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        if (name == "proxy-authorization")
            authorization = line.mid(colon + 1).trimmed();
        else if (!name.startsWith("proxy-") && name != "connection")
            passedHeaders += line + "\r\n";
    }
    // Checked before the host, so a foreign host without credentials counts as 407, not 502.
    if (!authorization_.isEmpty() && authorization != authorization_) {
        Refuse(client, url, 407, "Proxy Authentication Required", "Proxy-Authenticate: Basic realm=\"lumiqo\"\r\n");
        return;
    }
    if (!url.host().endsWith(QLatin1String(".invalid"))) {
        Refuse(client, url, 502, "Bad Gateway");
        return;
    }
    // Logged before connecting: status 0 stands even if the upstream connection then fails.
    log_ << Entry{url, 0};
    emit Logged();

    auto* upstream = new QTcpSocket(client);
    // The test's process may have an application proxy: this one goes straight.
    upstream->setProxy(QNetworkProxy::NoProxy);
    const QByteArray request = "GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\n" +
                               passedHeaders + "Connection: close\r\n\r\n";
    connect(upstream, &QTcpSocket::connected, upstream, [upstream, request] { upstream->write(request); });
    connect(upstream, &QTcpSocket::readyRead, client, [upstream, client] { client->write(upstream->readAll()); });
    connect(upstream, &QTcpSocket::disconnected, client, [upstream, client] {
        client->write(upstream->readAll());
        client->disconnectFromHost();
    });
    // A remote close is the normal end and is handled by disconnected. Other errors, such as a
    // refused connection, may never reach that signal and would leave the client waiting.
    connect(upstream, &QTcpSocket::errorOccurred, client, [client](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError)
            client->disconnectFromHost();
    });
    upstream->connectToHost(QHostAddress::LocalHost, upstreamPort_);
}

}  // namespace lumiqo
