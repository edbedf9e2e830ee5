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
    };

    struct Reply {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        QByteArray location;  // a Location header, for redirects
        Conduct conduct = Conduct::Answer;
    };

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

    void SetPlayerDelay(int milliseconds) { playerDelay_ = milliseconds; }
    void SetSearchDelay(int milliseconds) { searchDelay_ = milliseconds; }
    // A hostile service: the player endpoint answers every song with this
    // reply, until it is given std::nullopt again.
    void SetPlayerReply(std::optional<Reply> reply) { playerReply_ = std::move(reply); }
    // Pads the result list with this many bytes of filler.
    void SetSearchPadding(int bytes) { searchPadding_ = bytes; }

    // The MP3 path the player endpoint gives for a song.
    static QString Mp3PathFor(int songId);

private:
    void OnNewConnection();
    void OnReadyRead(QTcpSocket* socket);
    Reply Answer(const QUrl& url);
    Reply SearchPage(const QString& key) const;
    Reply SongPage(int songId) const;
    Reply ListeningPage(int songId) const;
    Reply PlayerReply(int songId) const;
    Reply Resource(const QString& path) const;
    static void Send(QTcpSocket* socket, const Reply& reply);

    QHash<QTcpSocket*, QByteArray> pending_;
    QString lastKey_;
    QStringList requests_;
    int playerDelay_ = 0;
    int searchDelay_ = 0;
    int searchPadding_ = 0;
    std::optional<Reply> playerReply_;
    // Last, so that it and its connections go first: a socket closed as it
    // goes still finds the table of pending requests.
    QTcpServer server_;
};

}  // namespace lumiqo
