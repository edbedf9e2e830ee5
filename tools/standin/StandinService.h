#pragma once

#include "core/MusicService.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <optional>

class QTcpSocket;

namespace lumiqo {

// A small stand-in for the music service on 127.0.0.1, for tests and the
// offline demo: a search result page for any key, song and listening pages,
// the player endpoint answering tagged replies, and MP3 files under /resource/.
class StandinService : public QObject {
    Q_OBJECT

public:
    // The songs the result list offers; each id answers in its own way.
    static constexpr int kSong = 1001;           // an MP3 reply, as text/xml
    static constexpr int kSongNewWindow = 1002;  // linked with target="_blank"
    static constexpr int kNoMp3 = 1003;          // the path names no MP3 file
    static constexpr int kNoHost = 1004;         // the reply has no mp3dl field
    static constexpr int kPlainText = 1005;      // an MP3 reply as text/plain
    static constexpr int kSlowReply = 1006;      // the reply waits playerDelay ms
    static constexpr int kNoBody = 1007;         // an HTML reply whose body is gone

    // How the service answers a request.
    enum class Conduct {
        Answer,  // sends the reply
        Reset,   // drops the connection without a word
        Stall,   // never answers
        Drip,    // sends the head, then the body one byte every kDripIntervalMs
        Cut,     // sends the head and the first half of the body, then hangs up
                 // kCutAfterMs later, as a connection lost during the download
    };
    static constexpr int kCutAfterMs = 1500;
    static constexpr int kDripIntervalMs = 100;

    struct Reply {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        QByteArray location;  // a Location header, for redirects
        Conduct conduct = Conduct::Answer;
        QList<std::pair<QByteArray, QByteArray>> headers;  // any further headers
        int delayMs = 0;                                   // how long the host waits before it answers
        // Informational (1xx) responses sent before the reply, each its status
        // line and header lines without the final blank line, e.g.
        // "103 Early Hints\r\nLink: </x.css>; rel=preload". They go out at
        // once, whatever the conduct; a delay holds back only the reply after
        // them.
        QList<QByteArray> informational;
    };

    // A request as it arrived: its path and query, and its headers by
    // lower-case name.
    struct Request {
        QString target;
        QHash<QByteArray, QByteArray> headers;
    };

    // The name of the session cookie, in session mode.
    static constexpr char kSessionCookie[] = "lumiqo_session";
    // The cookie an accepted player reply sets, in session mode.
    static constexpr char kPlayedCookie[] = "lumiqo_played";

    explicit StandinService(QObject* parent = nullptr);

    bool Listen(quint16 port = 0);
    void Close();
    quint16 Port() const { return server_.serverPort(); }
    QString HostPort() const;
    // The service's endpoints as the windows use them, both on this stand-in.
    ServiceEndpoints Endpoints() const;

    // The decoded key of the latest search, as the service received it.
    QString LastKey() const { return lastKey_; }
    // The path and query of every request, oldest first.
    const QStringList& Requests() const { return requests_; }
    // The path and query of every request that is over (RequestEnded), in
    // the order they ended.
    const QStringList& Ended() const { return ended_; }
    // The latest request whose path and query start with `prefix`; an empty
    // request when there was none.
    Request LastRequest(const QString& prefix) const;

    void SetPlayerDelay(int milliseconds) { playerDelay_ = milliseconds; }
    void SetSearchDelay(int milliseconds) { searchDelay_ = milliseconds; }
    // A hostile service: the player endpoint answers every song with this
    // reply, until it is given std::nullopt again.
    void SetPlayerReply(std::optional<Reply> reply) { playerReply_ = std::move(reply); }
    // Informational responses the player endpoint sends before every reply,
    // as Reply::informational.
    void SetPlayerInformational(QList<QByteArray> heads) { playerInformational_ = std::move(heads); }
    // Pads the result list with this many bytes of filler.
    void SetSearchPadding(int bytes) { searchPadding_ = bytes; }
    // Session mode: the result list opens a session (a cookie), and the
    // player endpoint answers only requests that carry it; an accepted reply
    // sets a cookie of its own. Without the session it answers with no fields.
    void SetSessionRequired(bool required) { sessionRequired_ = required; }
    // A hostile result list: it runs this script (dialogs in a loop, a busy
    // loop, windows of its own making), until it is given an empty one.
    void SetListScript(const QString& script) { listScript_ = script; }
    // The host (host:port) the player reply names for the MP3 files; this
    // stand-in's own when empty.
    void SetMp3Host(const QString& host) { mp3Host_ = host; }
    // Serves this reply at this path, before anything else the service has.
    void SetPage(const QString& path, const Reply& reply) { pages_.insert(path, reply); }
    // Serves the path as the service has it again.
    void RemovePage(const QString& path) { pages_.remove(path); }

    // The MP3 file every song's path serves: a tone of kToneHz for kToneMs.
    static QByteArray Tone();
    static constexpr int kToneHz = 440;
    static constexpr int kToneMs = 4020;

    // The MP3 path the player endpoint gives for a song.
    static QString Mp3PathFor(int songId);
    // The service's own addresses: a song's page and its player reply, as a
    // path and query, and whole on this stand-in or on one at hostPort.
    static QString SongPath(int songId);
    static QString PlayerPath(int songId);
    QString SongAddress(int songId) const { return SongAddressOn(HostPort(), songId); }
    QString PlayerAddress(int songId) const;
    static QString SongAddressOn(const QString& hostPort, int songId);
    // The value of a cookie a request carried, or empty.
    static QByteArray CookieValue(const Request& request, const QByteArray& name);

signals:
    // The reply to a request has gone out (answered), or the client hung up
    // before it was sent: either way, the request is over for the service.
    void RequestEnded(const QString& target, bool answered);

private:
    void OnNewConnection();
    void OnReadyRead(QTcpSocket* socket);
    Reply Answer(const QUrl& url, const Request& request);
    Reply SearchPage(const QString& key) const;
    Reply SongPage(int songId) const;
    Reply ListeningPage(int songId) const;
    Reply PlayerReply(int songId, const Request& request) const;
    Reply Resource(const QString& path) const;
    static void Send(QTcpSocket* socket, const Reply& reply);
    static void SendInformational(QTcpSocket* socket, const Reply& reply);
    void Sent(const QString& target, const Reply& reply);
    void End(const QString& target, bool answered);

    QHash<QTcpSocket*, QByteArray> pending_;
    // The requests whose reply waits its delay, by their connection.
    QHash<QTcpSocket*, QString> delayed_;
    QString lastKey_;
    QStringList requests_;
    QStringList ended_;
    QList<Request> log_;
    bool sessionRequired_ = false;
    QByteArray session_;
    QHash<QString, Reply> pages_;
    int playerDelay_ = 0;
    int searchDelay_ = 0;
    int searchPadding_ = 0;
    QString listScript_;
    std::optional<Reply> playerReply_;
    QList<QByteArray> playerInformational_;
    QString mp3Host_;
    // Last, so that it and its connections go first: a socket closed as it
    // goes still finds the table of pending requests.
    QTcpServer server_;
};

}  // namespace lumiqo
