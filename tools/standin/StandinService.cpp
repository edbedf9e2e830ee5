/*
 * Serves made-up search, song, listening, player and MP3 pages over HTTP on the local machine, so
 * that a whole search can run without the real service. Bytes of a connection gather in pending_
 * until a request head is complete; the request is then logged, Answer picks a reply by path, and
 * Send writes it, at once or after a delay. A reply's conduct can make Send stall, reset, drip or
 * cut short the answer. The session of a search lives in session_ and is checked when the player
 * address is asked for. Sent and End then record how each request ended.
 */
#include "tools/standin/StandinService.h"

#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace lumiqo {
namespace {

// One entry of the result list; newWindow gives its link target="_blank".
struct Song {
    int id;
    const char16_t* title;
    bool newWindow;
};

// The search page keeps this order, so its first link is kSong, which opens in the same window and
// gets a player reply with both a path and a host. The ids are also what PlayerReply tells its
// special cases by.
constexpr Song kSongs[] = {
    {StandinService::kSong, u"晴天", false},
    {StandinService::kSongNewWindow, u"稻香（新窗口）", true},
    {StandinService::kNoMp3, u"没有 MP3 的歌", false},
    {StandinService::kNoHost, u"没有下载主机的歌", false},
    {StandinService::kPlainText, u"纯文本回复的歌", false},
    {StandinService::kSlowReply, u"回复很慢的歌", false},
    {StandinService::kNoBody, u"回复没有正文的歌", false},
};

// Only the title is escaped here; the body goes in as markup, so callers escape any text they put
// into it. Both are filled in by one arg call, so a "%2" within the title is not taken for a
// placeholder.
QByteArray Html(const QString& title, const QString& body)
{
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
               "<body>%2</body></html>")
        .arg(title.toHtmlEscaped(), body)
        .toUtf8();
}

const QByteArray kHtmlType = "text/html; charset=utf-8";

}  // namespace

QByteArray StandinService::CookieValue(const Request& request, const QByteArray& name)
{
    // A header "a=1; b=2" splits into "a=1" and " b=2"; trimming drops the space, and the '=' in
    // the comparison keeps "b" from matching "bc=3". The first match wins, and a missing cookie
    // gives an empty value.
    for (const QByteArray& pair : request.headers.value("cookie").split(';')) {
        const QByteArray trimmed = pair.trimmed();
        if (trimmed.startsWith(name + '='))
            return trimmed.mid(name.size() + 1);
    }
    return {};
}

StandinService::StandinService(QObject* parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, &StandinService::OnNewConnection);
}

// Bound to the loopback address only. Port 0 lets the system pick a free one, so addresses built
// from HostPort() are to be asked for after this.
bool StandinService::Listen(quint16 port) { return server_.listen(QHostAddress::LocalHost, port); }

// Ends listening only: connections already accepted stay open, and their delayed replies are still
// sent.
void StandinService::Close() { server_.close(); }

QString StandinService::HostPort() const { return QStringLiteral("127.0.0.1:%1").arg(Port()); }

ServiceEndpoints StandinService::Endpoints() const
{
    // The same address serves for both hosts, since this one server answers the search and the
    // player paths alike.
    const std::u16string host = HostPort().toStdU16String();
    return ServiceEndpoints::ForHosts(host, host);
}

// Relative, with no leading slash. Resource() accepts just this "lumiqo/….mp3" form after
// "/resource/", so the two must change together.
QString StandinService::Mp3PathFor(int songId) { return QStringLiteral("lumiqo/%1.mp3").arg(songId); }

QString StandinService::SongPath(int songId) { return QStringLiteral("/yinyue/%1").arg(songId); }

QString StandinService::PlayerPath(int songId)
{
    // Answer() and OnReadyRead() compare against this path, the latter to apply the player's delay
    // and informational heads; a change here must be made there too.
    return QStringLiteral("/webmusic/st/getNewMuiseByRid?rid=MUSIC_%1").arg(songId);
}

QString StandinService::SongAddressOn(const QString& hostPort, int songId)
{
    return QStringLiteral("http://") + hostPort + SongPath(songId);
}

QString StandinService::PlayerAddress(int songId) const
{
    return QStringLiteral("http://") + HostPort() + PlayerPath(songId);
}

void StandinService::OnNewConnection()
{
    // One newConnection signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Without this, a later socket at the same address would inherit the leftover bytes.
            pending_.remove(socket);
            // Its timer goes with the socket: the reply is never sent.
            if (const auto delayed = delayed_.constFind(socket); delayed != delayed_.cend()) {
                // Copied out first, because erase() destroys the string the iterator points to.
                const QString target = *delayed;
                delayed_.erase(delayed);
                End(target, false);
            }
            socket->deleteLater();
        });
    }
}

void StandinService::OnReadyRead(QTcpSocket* socket)
{
    // A head may arrive in pieces, so each read is appended and nothing is answered until the
    // blank line that ends it.
    QByteArray& buffer = pending_[socket];
    buffer += socket->readAll();
    if (!buffer.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> lines = buffer.left(buffer.indexOf("\r\n\r\n")).split('\n');
    // Must come before any Send: closing the socket can run the disconnected handler, which
    // removes this entry and leaves the reference dangling. It also drops whatever followed the
    // head, so a request body is not looked at.
    buffer.clear();
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    // "GET /yinyue/7 HTTP/1.1" gives three parts, of which the second is the target. The method is
    // not checked. A line without a target is answered with 400 and does not enter the log.
    if (requestLine.size() < 2) {
        Send(socket, {400, "text/plain", "bad request"});
        return;
    }
    Request request;
    request.target = QString::fromLatin1(requestLine[1]);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Names are stored in lower case, so lookups such as value("cookie") must use lower case
        // too. Lines with no colon, or with nothing before it, are skipped.
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // Logged on arrival, before the answer is made, so a delayed or stalled request shows here
    // although it has not ended.
    requests_ << request.target;
    log_ << request;
    const QUrl url(QStringLiteral("http://") + HostPort() + request.target);
    Reply reply = Answer(url, request);

    const bool player = url.path() == QLatin1String("/webmusic/st/getNewMuiseByRid");
    if (player)
        reply.informational = playerInformational_ + reply.informational;
    // The delays add up: a reply with delayMs 200 and a playerDelay_ of 300 is sent after 500 ms.
    const int delay = reply.delayMs + (player                                       ? playerDelay_
                                       : url.path() == QLatin1String("/ws/NSearch") ? searchDelay_
                                                                                    : 0);
    if (delay > 0) {
        // The informational heads go out at once and only the final reply waits. They are cleared
        // from the copy because Send() would write them a second time.
        SendInformational(socket, reply);
        Reply final = reply;
        final.informational.clear();
        delayed_.insert(socket, request.target);
        // The socket is the timer's context, so the callback cannot run once the socket is
        // destroyed.
        QTimer::singleShot(delay, socket, [this, socket, final, target = request.target] {
            // Removed before sending: Send() may close the connection at once, and the
            // disconnected handler would then report the request as unanswered before Sent()
            // reports it again.
            delayed_.remove(socket);
            Send(socket, final);
            Sent(target, final);
        });
    } else {
        Send(socket, reply);
        Sent(request.target, reply);
    }
}

StandinService::Request StandinService::LastRequest(const QString& prefix) const
{
    // Searched from the newest entry back; when nothing matches, the caller gets a Request with an
    // empty target.
    for (auto request = log_.crbegin(); request != log_.crend(); ++request) {
        if (request->target.startsWith(prefix))
            return *request;
    }
    return {};
}

StandinService::Reply StandinService::Answer(const QUrl& url, const Request& request)
{
    const QString path = url.path();
    const QUrlQuery query(url);
    // Pages set by path come before the built-in routes, even the search and the player. A
    // replaced search page therefore leaves lastKey_ and session_ as they were.
    if (pages_.contains(path))
        return pages_.value(path);
    if (path == QLatin1String("/ws/NSearch")) {
        lastKey_ = query.queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded);
        Reply list = SearchPage(lastKey_);
        if (sessionRequired_) {
            // Each search starts a new session, so a cookie from an earlier search no longer
            // satisfies PlayerReply().
            session_ = QByteArray::number(QRandomGenerator::global()->generate64(), 36);
            list.headers.append({"Set-Cookie", QByteArray(kSessionCookie) + '=' + session_ + "; Path=/; HttpOnly"});
        }
        return list;
    }
    // The prefix is 8 characters long, so "/yinyue/7" leaves "7". Anything that is not a number
    // becomes song 0 and still gets a page.
    if (path.startsWith(QLatin1String("/yinyue/")))
        return SongPage(path.mid(8).toInt());
    if (path.startsWith(QLatin1String("/play/MUSIC_")))
        return ListeningPage(path.mid(12).toInt());
    if (path == QLatin1String("/webmusic/st/getNewMuiseByRid")) {
        // A fixed player reply skips the checks of both the rid and the session.
        if (playerReply_)
            return *playerReply_;
        const QString rid = query.queryItemValue(QStringLiteral("rid"));
        if (!rid.startsWith(QLatin1String("MUSIC_")))
            return {404, "text/plain", "no such song"};
        return PlayerReply(rid.mid(6).toInt(), request);
    }
    if (path.startsWith(QLatin1String("/resource/")))
        return Resource(path.mid(10));
    return {404, "text/plain", "not found"};
}

StandinService::Reply StandinService::SearchPage(const QString& key) const
{
    QString list;
    for (const Song& song : kSongs) {
        const QString title = QString::fromUtf16(song.title);
        list += QStringLiteral(
                    "<li><a class=\"song\" id=\"song-%1\" href=\"/yinyue/%1\"%2>%3</a> "
                    "<a class=\"listen\" id=\"listen-%1\" href=\"/play/MUSIC_%1\">试听</a></li>")
                    .arg(song.id)
                    .arg(song.newWindow ? QStringLiteral(" target=\"_blank\"") : QString())
                    .arg(title.toHtmlEscaped());
    }
    // Key and list are filled in together, so a key typed as "%2" is shown as it is and not
    // replaced by the list.
    QString body = QStringLiteral("<h1>搜索结果</h1><p>关键词：<span id=\"key\">%1</span></p><ul>%2</ul>")
                       .arg(key.toHtmlEscaped(), list);
    if (searchPadding_ > 0)
        body += QStringLiteral("<p id=\"filler\">%1</p>").arg(QString(searchPadding_, QLatin1Char('x')));
    if (!listScript_.isEmpty())
        body += QStringLiteral("<script>%1</script>").arg(listScript_);
    return {200, kHtmlType, Html(QStringLiteral("搜索结果"), body)};
}

StandinService::Reply StandinService::SongPage(int songId) const
{
    return {
        200, kHtmlType,
        Html(QStringLiteral("歌曲 %1").arg(songId),
             QStringLiteral("<h1>歌曲页面</h1><p id=\"song\">%1</p><a href=\"/play/MUSIC_%1\">试听</a>").arg(songId))};
}

StandinService::Reply StandinService::ListeningPage(int songId) const
{
    return {200, kHtmlType,
            Html(QStringLiteral("试听 %1").arg(songId),
                 QStringLiteral("<h1>试听页面</h1><p id=\"song\">%1</p>").arg(songId))};
}

StandinService::Reply StandinService::PlayerReply(int songId, const Request& request) const
{
    // The test for an empty session_ matters: before any search, a request without the cookie
    // would otherwise compare empty with empty and pass. The refusal is a 200 with an error
    // element, so the status alone does not show it.
    if (sessionRequired_ && (session_.isEmpty() || CookieValue(request, kSessionCookie) != session_))
        return {200, "text/xml; charset=utf-8", "<?xml version=\"1.0\"?><Song><error>no session</error></Song>"};
    // The path tags are escaped text within HTML, and the script then removes the body, so a
    // reader of the loaded page finds no body at all.
    if (songId == kNoBody) {
        return {200, kHtmlType,
                "<html><body><p>&lt;mp3path&gt;x.mp3&lt;/mp3path&gt;</p>"
                "<script>document.body.remove()</script></body></html>"};
    }
    // Each special song spoils one thing: kNoMp3 puts a .wma path in mp3path, and kNoHost leaves
    // out the mp3dl element altogether.
    const QString path = songId == kNoMp3 ? QStringLiteral("lumiqo/%1.wma").arg(songId) : Mp3PathFor(songId);
    const QString host = songId == kNoHost
                             ? QString()
                             : QStringLiteral("<mp3dl>%1</mp3dl>").arg(mp3Host_.isEmpty() ? HostPort() : mp3Host_);
    // The first arg fills every %1 with the id; the second fills %2 and %3 together.
    const QString reply = QStringLiteral(
                              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                              "<Song><artist>示例歌手</artist><name>示例歌曲 %1</name>"
                              "<songid>%1</songid><path>lumiqo/%1.wma</path>"
                              "<mp3path>%2</mp3path>%3<mp3size>16300</mp3size>"
                              "<duration>4</duration></Song>")
                              .arg(songId)
                              .arg(path, host);
    const QByteArray type = songId == kPlainText ? "text/plain; charset=utf-8" : "text/xml; charset=utf-8";
    Reply answer{200, type, reply.toUtf8()};
    if (sessionRequired_)
        answer.headers.append(
            {"Set-Cookie", QByteArray(kPlayedCookie) + '=' + QByteArray::number(songId) + "; Path=/"});
    return answer;
}

StandinService::Reply StandinService::Resource(const QString& path) const
{
    if (!path.startsWith(QLatin1String("lumiqo/")) || !path.endsWith(QLatin1String(".mp3")))
        return {404, "text/plain", "no such file"};
    // Every well-formed path gets the same sound, whatever its id. An empty one means that the
    // built-in resource could not be read, which is told apart from a wrong path by the 500.
    const QByteArray tone = Tone();
    if (tone.isEmpty())
        return {500, "text/plain", "fixture missing"};
    return {200, "audio/mpeg", tone};
}

QByteArray StandinService::Tone()
{
    QFile tone(QStringLiteral(":/standin/tone.mp3"));
    return tone.open(QIODevice::ReadOnly) ? tone.readAll() : QByteArray();
}

void StandinService::SendInformational(QTcpSocket* socket, const Reply& reply)
{
    // An entry holds the status line after the version, such as "103 Early Hints"; the blank line
    // ends each head.
    for (const QByteArray& head : reply.informational)
        socket->write("HTTP/1.1 " + head + "\r\n\r\n");
}

void StandinService::Sent(const QString& target, const Reply& reply)
{
    // A stalled request never ends; a reset one ends unanswered.
    if (reply.conduct != Conduct::Stall)
        End(target, reply.conduct != Conduct::Reset);
}

void StandinService::End(const QString& target, bool answered)
{
    ended_ << target;
    emit RequestEnded(target, answered);
}

void StandinService::Send(QTcpSocket* socket, const Reply& reply)
{
    static const QHash<int, QByteArray> kReasons{
        {200, "OK"}, {302, "Found"}, {400, "Bad Request"}, {404, "Not Found"}, {500, "Internal Server Error"}};
    // Written before the conduct is looked at, so even a stalled request can receive its
    // informational heads.
    SendInformational(socket, reply);
    if (reply.conduct == Conduct::Stall)
        return;
    if (reply.conduct == Conduct::Reset) {
        // abort() closes at once and discards what is still waiting to be written, unlike
        // disconnectFromHost(), which sends it first.
        socket->abort();
        return;
    }
    // A status missing from kReasons is sent with an empty reason.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + kReasons.value(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    if (!reply.location.isEmpty())
        head += "Location: " + reply.location + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // The full length is promised whatever the conduct, which is what makes a Cut reply
    // recognisably incomplete.
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    if (reply.conduct == Conduct::Drip) {
        socket->write(head);
        // Owned by the socket, so a client that leaves early ends the dripping too.
        auto* drip = new QTimer(socket);
        connect(drip, &QTimer::timeout, socket, [socket, drip, body = reply.body, sent = qsizetype(0)]() mutable {
            // Tested before writing, so the close comes one tick after the last byte: 3 bytes take
            // three ticks, and the fourth closes.
            if (sent == body.size()) {
                drip->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid(sent++, 1));
        });
        drip->start(kDripIntervalMs);
        return;
    }
    if (reply.conduct == Conduct::Cut) {
        // A clean close short of the length the head promised.
        socket->write(head + reply.body.left(reply.body.size() / 2));
        // The half (50 bytes of 101) gets time to arrive before the connection closes.
        QTimer::singleShot(kCutAfterMs, socket, [socket] { socket->disconnectFromHost(); });
        return;
    }
    socket->write(head + reply.body);
    socket->disconnectFromHost();
}

}  // namespace lumiqo
