// The reply pane as the browser it stands for: it reads a reply's bytes in the
// encoding a browser would, and asks as the engine's pages ask, with their
// cookies, against the stand-in service on loopback.
#include "platform/browser/EngineProfile.h"
#include "platform/browser/ReplyBrowser.h"
#include "platform/browser/WebEngineBrowser.h"
#include "tests/support/GuiTest.h"
#include "tools/standin/StandinService.h"

#include <QElapsedTimer>
#include <QNetworkCookie>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include <memory>

using namespace lumiqo;

namespace {

using Reply = StandinService::Reply;

QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

}  // namespace

class ReplyBrowserTest : public QObject {
    Q_OBJECT

private:
    StandinService service_;
    std::unique_ptr<QWidget> window_;
    WebEngineBrowser* page_ = nullptr;
    ReplyBrowser* reply_ = nullptr;

    QString Address(const QString& pathAndQuery) const
    {
        return QStringLiteral("http://") + service_.HostPort() + pathAndQuery;
    }

    void Load(WebBrowser* pane, const QString& pathAndQuery)
    {
        QSignalSpy complete(pane, &WebBrowser::DocumentComplete);
        pane->Navigate(Address(pathAndQuery));
        QVERIFY(complete.wait(30000));
    }

    // Informational responses before the reply change nothing of how it is
    // asked for and read.
    static void InformationalRows()
    {
        QTest::addColumn<QList<QByteArray>>("informational");
        QTest::newRow("none") << QList<QByteArray>();
        QTest::newRow("103 Early Hints") << QList<QByteArray>{"103 Early Hints\r\nLink: </x.css>; rel=preload"};
    }

private slots:
    void initTestCase() { QVERIFY(service_.Listen()); }

    void init()
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(400, 300);
        page_ = new WebEngineBrowser(window_.get());
        page_->setGeometry(0, 0, 400, 280);
        reply_ = new ReplyBrowser(window_.get());
        reply_->setGeometry(398, 298, 2, 2);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup()
    {
        window_.reset();
        service_.SetSessionRequired(false);
        service_.SetPlayerInformational({});
        service_.SetPlayerReply(std::nullopt);
    }

    void decodedAsABrowserDecodes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("text");  // a null text: unreadable, an empty document
        const QByteArray gbk = "<name>\xC7\xE7\xCC\xEC</name>";
        QTest::newRow("UTF-8 by default") << QByteArray("<name>\xE6\x99\xB4\xE5\xA4\xA9</name>")
                                          << QByteArray("text/xml") << QStringLiteral("<name>晴天</name>");
        QTest::newRow("GBK in Content-Type")
            << gbk << QByteArray("text/xml; charset=GBK") << QStringLiteral("<name>晴天</name>");
        QTest::newRow("GBK in the XML declaration")
            << "<?xml version=\"1.0\" encoding=\"gbk\"?>" + gbk << QByteArray("text/xml")
            << QStringLiteral("<?xml version=\"1.0\" encoding=\"gbk\"?><name>晴天</name>");
        QTest::newRow("GBK in a meta charset") << "<meta charset=\"gb2312\">" + gbk << QByteArray("text/html")
                                               << QStringLiteral("<meta charset=\"gb2312\"><name>晴天</name>");
        QTest::newRow("UTF-16 with its byte-order mark")
            << Utf16Le(QStringLiteral("<name>晴天</name>")) << QByteArray("text/xml")
            << QStringLiteral("<name>晴天</name>");
        QTest::newRow("GBK read as UTF-8 is unreadable") << gbk << QByteArray("text/xml") << QString();
        QTest::newRow("truncated GBK is unreadable")
            << QByteArray("<a>\xC7\xE7\xCC") << QByteArray("text/xml; charset=gbk") << QString();
        QTest::newRow("odd byte count in UTF-16")
            << Utf16Le(QStringLiteral("<a/>")) + 'x' << QByteArray("text/xml") << QString();
        QTest::newRow("a replacement character really sent")
            << QByteArray("<a>\xEF\xBF\xBD</a>") << QByteArray("text/xml") << QStringLiteral("<a>\uFFFD</a>");
    }

    void decodedAsABrowserDecodes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, text);
        const ReplyBrowser::Document document = ReplyBrowser::Decode(body, contentType);
        QVERIFY(document.hasBody);
        QCOMPARE(document.text, text.isNull() ? QString() : text);
        if (text.isNull())
            QVERIFY(!document.text.contains(QChar::ReplacementCharacter));
    }

    // The reply pane asks in the same words as the engine's pages.
    void asksAsTheEngineAsks_data() { InformationalRows(); }
    void asksAsTheEngineAsks()
    {
        QFETCH(QList<QByteArray>, informational);
        service_.SetPlayerInformational(informational);
        Load(page_, StandinService::SongPath(5));
        Load(reply_, StandinService::PlayerPath(5));
        QVERIFY2(reply_->BodyText().contains(QStringLiteral("<mp3path>")), qPrintable(reply_->BodyText()));
        const StandinService::Request page = service_.LastRequest(StandinService::SongPath(5));
        const StandinService::Request reply = service_.LastRequest(QStringLiteral("/webmusic/"));
        QCOMPARE(page.headers.value("accept-language"), QByteArray("zh-CN,zh;q=0.9"));
        QCOMPARE(reply.headers.value("accept-language"), page.headers.value("accept-language"));
        QCOMPARE(reply.headers.value("accept"), page.headers.value("accept"));
        QCOMPARE(reply.headers.value("user-agent"), page.headers.value("user-agent"));
        QVERIFY(EngineProfile()->isOffTheRecord());
    }

    void cookiesGoBothWays_data() { InformationalRows(); }
    void cookiesGoBothWays()
    {
        QFETCH(QList<QByteArray>, informational);
        service_.SetPlayerInformational(informational);
        service_.SetSessionRequired(true);
        QStringList engineCookies;
        connect(EngineProfile()->cookieStore(), &QWebEngineCookieStore::cookieAdded, this,
                [&](const QNetworkCookie& cookie) { engineCookies << QString::fromLatin1(cookie.name()); });
        // The list page opens the session in the engine; the reply pane
        // carries it, and so gets the real reply.
        Load(page_, QStringLiteral("/ws/NSearch?type=all&catalog=yueku2016&key=x"));
        QTRY_VERIFY(engineCookies.contains(QLatin1String(StandinService::kSessionCookie)));
        Load(reply_, StandinService::PlayerPath(StandinService::kSong));
        const StandinService::Request reply = service_.LastRequest(QStringLiteral("/webmusic/"));
        QVERIFY2(!StandinService::CookieValue(reply, StandinService::kSessionCookie).isEmpty(),
                 reply.headers.value("cookie").constData());
        QVERIFY2(reply_->BodyText().contains(QStringLiteral("<mp3path>")), qPrintable(reply_->BodyText()));
        // The cookie the reply set reaches the engine, and its next request.
        QTRY_VERIFY(engineCookies.contains(QLatin1String(StandinService::kPlayedCookie)));
        Load(page_, StandinService::SongPath(StandinService::kSong));
        QCOMPARE(StandinService::CookieValue(service_.LastRequest(StandinService::SongPath(StandinService::kSong)),
                                             StandinService::kPlayedCookie),
                 QByteArray("1001"));
    }

    // Asked again after an informational response, the reply still ends at
    // its deadline, counted from the first asking.
    void informationalThenNothingEndsAtTheDeadline()
    {
        service_.SetPlayerInformational({"103 Early Hints"});
        service_.SetPlayerReply(Reply{200, {}, {}, {}, StandinService::Conduct::Stall});
        reply_->SetDeadline(3000);
        QSignalSpy complete(reply_, &WebBrowser::DocumentComplete);
        QElapsedTimer asked;
        asked.start();
        reply_->Navigate(Address(StandinService::PlayerPath(StandinService::kSong)));
        QVERIFY(complete.wait(30000));
        // Not refused at once: given up by the deadline, which a coarse timer
        // may end a little early.
        QVERIFY2(asked.elapsed() >= 2500, qPrintable(QString::number(asked.elapsed())));
        QVERIFY(!reply_->IsPending());
        QVERIFY(!reply_->HasBody());
        QVERIFY(!complete.wait(1000));
    }

    // A final reply that comes late after an informational one is never read
    // as the answer to the next request.
    void lateReplyIsNotTheNextOnesAnswer()
    {
        Reply first{200, "text/plain", "first"};
        first.informational = {"103 Early Hints"};
        first.delayMs = 1000;
        service_.SetPlayerReply(first);
        Load(reply_, StandinService::PlayerPath(StandinService::kSong));
        QCOMPARE(reply_->BodyText(), QStringLiteral("first"));
        service_.SetPlayerReply(Reply{200, "text/plain", "second"});
        Load(reply_, StandinService::PlayerPath(StandinService::kSongNewWindow));
        QCOMPARE(reply_->BodyText(), QStringLiteral("second"));
    }
};

LUMIQO_ENGINE_TEST_MAIN(ReplyBrowserTest)
#include "ReplyBrowserTest.moc"
