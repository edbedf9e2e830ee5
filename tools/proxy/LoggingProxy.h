#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace lumiqo {

// A small HTTP proxy on 127.0.0.1 that logs every request. It takes
// absolute-form GET requests, sends those for a host ending in ".invalid" to
// one upstream port on 127.0.0.1 (the stand-in service), and refuses the
// rest. It can require Basic credentials.
class LoggingProxy : public QObject {
    Q_OBJECT

public:
    struct Entry {
        QUrl url;
        int status = 0;  // what the proxy answered itself (407, 502), or 0 when passed on
    };

    explicit LoggingProxy(QObject* parent = nullptr);
    ~LoggingProxy() override;

    bool Listen(quint16 upstreamPort);
    void Close() { server_.close(); }
    quint16 Port() const { return server_.serverPort(); }

    // From now on, only requests with these credentials are passed on.
    void RequireCredentials(const QString& user, const QString& password);

    const QList<Entry>& Log() const { return log_; }
    // The requests passed on, and those refused for want of credentials.
    QList<QUrl> Passed() const;
    int RefusedCount(const QString& pathPrefix) const;

signals:
    void Logged();

private:
    void OnReadyRead(QTcpSocket* client);
    void Refuse(QTcpSocket* client, const QUrl& url, int status, const QByteArray& reason,
                const QByteArray& headers = {});

    QTcpServer server_;
    quint16 upstreamPort_ = 0;
    QByteArray authorization_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QList<Entry> log_;
};

}  // namespace lumiqo
