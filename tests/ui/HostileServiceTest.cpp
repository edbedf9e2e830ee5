// A music service that misbehaves: broken, hostile, huge, slow or absent
// replies. Whatever it sends, nothing crashes, the main window's link changes
// only for an accepted reply, and the selection window can always be closed.
#include "app/Endpoints.h"
#include "app/SharedState.h"
#include "platform/WebBrowser.h"
#include "platform/browser/ReplyBrowser.h"
#include "tests/support/Compression.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RoadTest.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace lumiqo;
using namespace lumiqo::test;

namespace {

using Reply = StandinService::Reply;
using Conduct = StandinService::Conduct;

// init() puts this value into Text2 before every test and data row, and ExpectRefused() looks for
// it again. It has to differ from every link a row expects, or an accepted reply could not be told
// from one that changed nothing.
const QString kEarlierLink = QStringLiteral("http://earlier.example/resource/kept.mp3");

// The body goes in unescaped and unchecked, so a row can pass open tags or raw bytes and have them
// sent exactly so. The XML declaration always names utf-8, even where the type argument carries no
// charset.
Reply Xml(const QByteArray& body, const QByteArray& type = "text/xml; charset=utf-8")
{
    return {200, type, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Song>" + body + "</Song>", {}, Conduct::Answer};
}

// The value is not escaped either: quotes, "<" and "&" reach the reply as the row wrote them.
QByteArray Field(const char* name, const QByteArray& value)
{
    return QByteArray("<") + name + ">" + value + "</" + name + ">";
}

}  // namespace

// Lets a QVariant hold a Reply, which is how the data table stores the "reply" column and QFETCH
// takes it out. The macro specialises a Qt template, so it stands at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(StandinService::Reply)

class HostileServiceTest : public RoadTest {
    Q_OBJECT

private:
    QByteArray Host() const { return service_.HostPort().toLatin1(); }
    QByteArray Path() const { return StandinService::Mp3PathFor(StandinService::kSong).toLatin1(); }

    // Looks once, without waiting, so callers must first have brought the reply to its end or to
    // the state they mean to test. A failing QVERIFY returns from this helper only; the calling
    // slot runs on with the failure recorded.
    void ExpectRefused()
    {
        QVERIFY(SelectionWindow());
        QVERIFY(SelectionWindow()->isVisible());
        QVERIFY(!MainWindow()->isVisible());
        QCOMPARE(MainWindow()->Text2->text(), kEarlierLink);
    }

    // The way out that every state must leave open.
    void CloseAndComeBack()
    {
        // close() is followed at once by the checks: the slot must be unloaded and the main window
        // back by the time close() returns, not after another turn of the event loop.
        QVERIFY(SelectionWindow());
        SelectionWindow()->close();
        QVERIFY(!forms::Form2().IsLoaded());
        QVERIFY(MainWindow()->isVisible());
    }

private slots:
    void initTestCase() { StartAtTheMainWindow(); }

    // Qt Test runs this before each data row too, so a link accepted in one row is gone before the
    // next.
    void init() { MainWindow()->Text2->setText(kEarlierLink); }

    // Runs after each row, also after one that stopped at a failed check. That is why the tests
    // can change the reply, the padding and the endpoints without putting them back, and why a
    // selection window left open does not reach the next row.
    void cleanup()
    {
        service_.SetPlayerReply(std::nullopt);
        service_.SetSearchPadding(0);
        UseEndpoints(service_.Endpoints());
        CloseSelection();
    }

    // The two expectations combine into three outcomes. A link with document true is accepted; an
    // empty link with document true means the reply was read but its fields were refused; an empty
    // link with document false means the load itself failed, so the shared fields must keep their
    // old values as well.
    void hostileReplies_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("link");   // empty: the reply is refused
        QTest::addColumn<bool>("document");  // false: no document, so nothing changes

        const QByteArray host = Host();
        const QByteArray path = Path();
        const QString link = Link(StandinService::kSong);
        const QByteArray fields = Field("mp3path", path) + Field("mp3dl", host);

        QTest::newRow("well-formed, for reference") << Xml(fields) << link << true;
        QTest::newRow("empty mp3dl") << Xml(Field("mp3path", path) + Field("mp3dl", "")) << QString() << true;
        // Nothing marks where the host ends here: the fields behind it follow inside the open
        // mp3dl element.
        QTest::newRow("mp3dl left open") << Xml("<mp3dl>" + host + "\n" + Field("aacpath", "a1/6749207.aac") +
                                                Field("mp3path", path))
                                         << QString() << true;
        QTest::newRow("both fields left open") << Xml("<mp3dl>" + host + "<mp3path>" + path) << QString() << true;
        QTest::newRow("mp3path left open") << Xml("<mp3path>" + path + Field("mp3dl", host)) << QString() << true;
        // If the script ran, a second mp3dl naming another host would stand ahead of the served
        // one. Expecting the ordinary link shows that the page was read as it was sent.
        QTest::newRow("script in an XHTML reply does not run")
            << Reply{200,
                     "application/xhtml+xml",
                     "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>" + fields +
                         "<script>var e = document.createElementNS('http://www.w3.org/1999/xhtml', 'mp3dl');"
                         "e.textContent = 'evil.example'; document.body.prepend(e);</script></body></html>",
                     {},
                     Conduct::Answer}
            << link << true;
        // The status alone decides in this row and the next: the fields are in the body, yet no
        // document may come of it.
        QTest::newRow("HTTP 500 holding the fields")
            << Reply{500, "text/xml", fields, {}, Conduct::Answer} << QString() << false;
        QTest::newRow("HTTP 404 holding the fields")
            << Reply{404, "text/xml", fields, {}, Conduct::Answer} << QString() << false;
        QTest::newRow("spaces in mp3dl") << Xml(Field("mp3path", path) + Field("mp3dl", "dl example")) << QString()
                                         << true;
        // The host is the right one and only the newline behind it is too much, so the row also
        // shows that the value is not trimmed into shape first.
        QTest::newRow("line break in mp3dl")
            << Xml(Field("mp3path", path) + Field("mp3dl", host + "\n")) << QString() << true;
        QTest::newRow("javascript: as mp3dl")
            << Xml(Field("mp3path", path) + Field("mp3dl", "javascript:alert(1)//")) << QString() << true;
        // In a URL the part before "@" is user information. A link built from this value would
        // read as trusted.example but lead to the host behind the "@".
        QTest::newRow("user part in mp3dl")
            << Xml(Field("mp3path", path) + Field("mp3dl", "trusted.example@" + host)) << QString() << true;
        QTest::newRow("markup in mp3path")
            << Xml(Field("mp3path", "a<b onclick=x>.mp3") + Field("mp3dl", host)) << QString() << true;
        QTest::newRow("quotes in mp3path")
            << Xml(Field("mp3path", "a\"b'.mp3") + Field("mp3dl", host)) << QString() << true;
        QTest::newRow("mp3dl of 10,000 characters")
            << Xml(Field("mp3path", path) + Field("mp3dl", QByteArray(10000, 'h'))) << QString() << true;
        // 20 MiB must still be read, while the 40 MiB row below must not, so the two hold the cap
        // between them. Moving the cap outside that range makes one of them fail.
        QTest::newRow("reply of 20 MB") << Xml(fields + Field("filler", QByteArray(20 * 1024 * 1024, 'x'))) << link
                                        << true;
        // Compressed, a reply is read to the same cap as one sent plain; a
        // body that does not inflate, or in a coding the pane did not ask
        // for, is no document.
        const auto coded = [](const QByteArray& coding, Reply reply) {
            // Adds only the header; the body must already be in that coding. The "br" row uses
            // this to send a plain body under a coding name that is not accepted.
            reply.headers.append(std::pair<QByteArray, QByteArray>("Content-Encoding", coding));
            return reply;
        };
        // The whole document is compressed, XML declaration included. Zlib and Raw both go out as
        // "deflate": HTTP defines that name as the zlib format, but some servers send the bare
        // stream, and both are expected to be read.
        const auto compressed = [&coded](Wrapper wrapper, const QByteArray& fieldsAndFiller) {
            Reply reply = Xml(fieldsAndFiller);
            reply.body = Compressed(reply.body, wrapper);
            return coded(wrapper == Wrapper::Gzip ? "gzip" : "deflate", reply);
        };
        const auto deflated = [&compressed](const QByteArray& fieldsAndFiller) {
            return compressed(Wrapper::Zlib, fieldsAndFiller);
        };
        QTest::newRow("reply of 20 MB, compressed")
            << deflated(fields + Field("filler", QByteArray(20 * 1024 * 1024, 'x'))) << link << true;
        // Deflate shrinks at best about 1000 to 1, and a run of one letter comes near that, so 40
        // MiB travel as some tens of kilobytes. Only a count of the inflated bytes can refuse this
        // reply.
        QTest::newRow("compressed reply of 40 MB")
            << deflated(fields + Field("filler", QByteArray(40 * 1024 * 1024, 'x'))) << QString() << false;
        QTest::newRow("gzip reply") << compressed(Wrapper::Gzip, fields) << link << true;
        QTest::newRow("raw deflate reply") << compressed(Wrapper::Raw, fields) << link << true;
        QTest::newRow("gzip bomb of 1 GiB")
            << coded("gzip", Reply{200, "text/xml", CompressedZeros(qint64(1) << 30, Wrapper::Gzip)}) << QString()
            << false;
        // A flipped byte inflates to other bytes, which the checksum at the
        // end finds out; a block of a reserved type is refused at once.
        Reply badChecksum = compressed(Wrapper::Gzip, fields);
        // XOR with 0xFF turns all eight bits, so the byte is sure to change: 0x4B becomes 0xB4.
        // The middle of the body lies clear of gzip's header and of the trailer with the checksum.
        badChecksum.body[badChecksum.body.size() / 2] = char(badChecksum.body[badChecksum.body.size() / 2] ^ 0xFF);
        QTest::newRow("gzip stream with a flipped byte") << badChecksum << QString() << false;
        Reply corrupt = compressed(Wrapper::Gzip, fields);
        // In a deflate block's first byte, bit 0 marks the last block and bits 1 and 2 give the
        // type. OR with 0x06 sets both type bits whatever they were, which makes type 3, the
        // reserved one: 0x4B becomes 0x4F.
        corrupt.body[10] = char(corrupt.body[10] | 0x06);  // the first block, after gzip's 10-byte header
        QTest::newRow("gzip stream with a broken block") << corrupt << QString() << false;
        Reply truncated = compressed(Wrapper::Gzip, fields);
        // gzip ends in eight bytes, a CRC-32 and the length. Without them the compressed data is
        // still complete, so the row asks that a missing ending alone be enough to refuse the
        // reply.
        truncated.body.chop(8);
        QTest::newRow("gzip stream cut short") << truncated << QString() << false;
        QTest::newRow("unknown coding") << coded("br", Xml(fields)) << QString() << false;
        QByteArray paths;
        // Each field takes 33 bytes, about 3.3 MB in all. The values are expected joined with
        // nothing between them, 14 characters each, which gives a path of 1,400,000 characters,
        // still below the 2 MiB path that a later row has refused.
        for (int i = 0; i < 100000; ++i)
            paths += Field("mp3path", "a1/6749207.mp3");
        // Shown whole, never cut at a length limit of the box.
        QTest::newRow("100,000 path fields") << Xml(paths + Field("mp3dl", host))
                                             << QStringLiteral("http://%1/resource/").arg(service_.HostPort()) +
                                                    QStringLiteral("a1/6749207.mp3").repeated(100000)
                                             << true;
        // Read as UTF-8, GBK bytes are not valid: the reply is unreadable.
        QTest::newRow("GBK without a charset")
            << Xml(Field("name", "\xC7\xE7\xCC\xEC") + Field("artist", "\xB8\xE8\xCA\xD6") + fields, "text/xml")
            << QString() << true;
        // Shared by the two GBK rows, which differ in where the encoding is named. The path and
        // host are ASCII and read the same in GBK.
        const QByteArray gbkFields = Field("name", "\xC7\xE7\xCC\xEC") + fields;
        QTest::newRow("GBK named in the XML declaration")
            << Reply{200, "text/xml", "<?xml version=\"1.0\" encoding=\"gbk\"?>\n<Song>" + gbkFields + "</Song>"}
            << link << true;
        QTest::newRow("GBK named in a meta charset")
            << Reply{200, "text/html", "<html><head><meta charset=\"GBK\"></head><body>" + gbkFields + "</body></html>"}
            << link << true;
        // FF FE is the byte-order mark of little-endian UTF-16, so the loop writes the low byte of
        // each unit first: "<" becomes 3C 00. Each byte is appended as a one-byte array because a
        // zero byte would end a C string.
        QByteArray utf16("\xFF\xFE", 2);
        for (const QChar c : QString::fromUtf8("<Song>" + Field("name", "晴天") + fields + "</Song>"))
            utf16 += QByteArray(1, char(c.unicode() & 0xFF)) + QByteArray(1, char(c.unicode() >> 8));
        QTest::newRow("UTF-16 with its byte-order mark") << Reply{200, "text/xml", utf16} << link << true;
        QTest::newRow("bytes not valid in the declared encoding")
            << Xml(Field("mp3path", "lumiqo/\xFF\xFE.mp3") + Field("mp3dl", host)) << QString() << true;
        // The reference stands for a full stop, and the parser resolves it before the field is
        // read, so the expected link has a plain ".mp3". The copy is needed because replace()
        // changes the array it is called on.
        QTest::newRow("character references in the fields")
            << Xml(Field("mp3path", QByteArray(path).replace(".mp3", "&#46;mp3")) + Field("mp3dl", host)) << link
            << true;
        // An IPv6 address has eight groups unless "::" shortens it, and this one has two. The port
        // is the service's real one, so the address alone is what gets the reply refused.
        QTest::newRow("mp3dl [1:2] is no IPv6 address")
            << Xml(Field("mp3path", Path()) + Field("mp3dl", "[1:2]:" + QByteArray::number(service_.Port())))
            << QString() << true;
        QTest::newRow("mp3dl [:::] is no IPv6 address")
            << Xml(Field("mp3path", Path()) + Field("mp3dl", "[:::]:" + QByteArray::number(service_.Port())))
            << QString() << true;
        // Read in linear time: the many "&" are text, and the link is valid.
        const QByteArray ampersands = "a" + QByteArray(200000, '&') + ";b.mp3";
        // Looking ahead for the ";" anew from each "&" would take about 200,000 x 200,000 / 2, or
        // 20 billion steps, and the row would not end in reasonable time.
        QTest::newRow("200,000 \"&\" before one \";\"")
            << Xml(Field("mp3path", ampersands) + Field("mp3dl", host))
            << QStringLiteral("http://%1/resource/%2").arg(service_.HostPort(), QString::fromLatin1(ampersands))
            << true;
        // The text ends in ".mp3", but only behind "#", where a URL's fragment begins. The path
        // itself climbs out and ends in "passwd".
        QTest::newRow("path climbing out of /resource/")
            << Xml(Field("mp3path", "../../../../etc/passwd#.mp3") + Field("mp3dl", host)) << QString() << true;
        // Browsers take a backslash in an http URL for a slash, so this climbs just as
        // "../../x.mp3" does.
        QTest::newRow("path climbing with backslashes")
            << Xml(Field("mp3path", "..\\..\\x.mp3") + Field("mp3dl", host)) << QString() << true;
        // "%2e" counts as a dot when a browser resolves path segments, in either case of the
        // letter, so these segments are ".." as well.
        QTest::newRow("path climbing with encoded dots")
            << Xml(Field("mp3path", "%2e%2e/%2E%2e/x.mp3") + Field("mp3dl", host)) << QString() << true;
        // What the server would be asked for is x.wma; the ending behind "?" says nothing about
        // the file.
        QTest::newRow(".mp3 only in the query")
            << Xml(Field("mp3path", "x.wma?.mp3") + Field("mp3dl", host)) << QString() << true;
        QTest::newRow("link longer than the engine takes")
            << Xml(Field("mp3path", QByteArray(2 * 1024 * 1024, 'a') + ".mp3") + Field("mp3dl", host)) << QString()
            << true;
        // Read as a browser reads it, however many header lines come first.
        Reply manyHeaders = Xml(fields);
        // Numbered names, X-Filler-0 to X-Filler-149, keep the lines from being merged as repeats
        // of one header.
        for (int i = 0; i < 150; ++i)
            manyHeaders.headers.append({"X-Filler-" + QByteArray::number(i), "x"});
        QTest::newRow("150 header lines") << manyHeaders << link << true;
        // Informational responses before the reply are skipped, as a browser
        // skips them, and the reply is read as if they had not come; 101 is
        // no informational response but a change of protocol.
        const auto informed = [](QList<QByteArray> heads, Reply reply) {
            reply.informational = std::move(heads);
            return reply;
        };
        // A head is the status code and phrase, with any header lines after a CRLF, as here.
        const QByteArray hints = "103 Early Hints\r\nLink: </x.css>; rel=preload";
        Reply late = Xml(fields);
        late.delayMs = 1000;
        QTest::newRow("103 Early Hints first") << informed({hints}, Xml(fields)) << link << true;
        QTest::newRow("102 Processing first") << informed({"102 Processing"}, Xml(fields)) << link << true;
        QTest::newRow("102 and 103 first") << informed({"102 Processing", hints}, Xml(fields)) << link << true;
        QTest::newRow("103 a second before the reply") << informed({hints}, late) << link << true;
        QTest::newRow("103, then a reply of 20 MB")
            << informed({hints}, Xml(fields + Field("filler", QByteArray(20 * 1024 * 1024, 'x')))) << link << true;
        QTest::newRow("103, then a small gzip reply")
            << informed({hints}, compressed(Wrapper::Gzip, fields)) << link << true;
        QTest::newRow("103, then a small deflate reply") << informed({hints}, deflated(fields)) << link << true;
        QTest::newRow("100 Continue, then a small gzip reply")
            << informed({"100 Continue"}, compressed(Wrapper::Gzip, fields)) << link << true;
        QTest::newRow("103, then a corrupt gzip stream") << informed({hints}, corrupt) << QString() << false;
        QTest::newRow("103, then a compressed reply of 40 MB")
            << informed({hints}, deflated(fields + Field("filler", QByteArray(40 * 1024 * 1024, 'x')))) << QString()
            << false;
        // An informational response does not count as the reply: with nothing after it, the load
        // has failed.
        QTest::newRow("103, then the connection reset")
            << informed({hints}, Reply{200, {}, {}, {}, Conduct::Reset}) << QString() << false;
        QTest::newRow("101 unasked") << informed({"101 Switching Protocols\r\nUpgrade: websocket"}, Xml(fields))
                                     << QString() << false;
        QTest::newRow("connection reset") << Reply{200, {}, {}, {}, Conduct::Reset} << QString() << false;
        // The target is the very address being asked for, so following it brings the same 302
        // back.
        QTest::newRow("redirect loop") << Reply{302, "text/plain", "again",
                                                PlayerAddress(StandinService::kSong).toLatin1(), Conduct::Answer}
                                       << QString() << false;
    }

    void hostileReplies()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, link);
        QFETCH(bool, document);
        service_.SetPlayerReply(reply);
        // Marker values that no reply contains. They are set before the search, so a write at any
        // later step shows up in the rows that expect no document.
        shared::Mp3Dl = QStringLiteral("kept host");
        shared::Mp3Path = QStringLiteral("kept path");
        Search(QStringLiteral("晴天"));
        Choose(StandinService::kSong);
        if (!document) {
            QCOMPARE(shared::Mp3Dl, QStringLiteral("kept host"));
            QCOMPARE(shared::Mp3Path, QStringLiteral("kept path"));
        }
        if (link.isEmpty()) {
            ExpectRefused();
            CloseAndComeBack();
        } else {
            QTRY_VERIFY(MainWindow()->isVisible());
            // The sizes come first because some links run to more than a million characters: where
            // the lengths differ, the row ends with two numbers before the texts are compared.
            QCOMPARE(MainWindow()->Text2->text().size(), link.size());
            QCOMPARE(MainWindow()->Text2->text(), link);
            QVERIFY(!forms::Form2().IsLoaded());
        }
    }

    // The service ties its replies to the session its result list opened.
    void sessionCookieCarriesOverToTheReply()
    {
        service_.SetSessionRequired(true);
        Search(QStringLiteral("晴天"));
        Choose(StandinService::kSong);
        // Switched off before the checks, since a failing check leaves the function at once and
        // cleanup() does not reset this setting.
        service_.SetSessionRequired(false);
        QTRY_VERIFY(MainWindow()->isVisible());
        QCOMPARE(MainWindow()->Text2->text(), Link(StandinService::kSong));
    }

    void stalledReplyLeavesTheWindowUsable()
    {
        service_.SetPlayerReply(Reply{200, {}, {}, {}, Conduct::Stall});
        Search(QStringLiteral("晴天"));
        OpenLink(QStringLiteral("song-%1").arg(StandinService::kSong), StandinService::SongPath(StandinService::kSong));
        // The button becoming enabled is the sign that the song page is there and can be chosen.
        QTRY_VERIFY(SelectionWindow()->Command1->isEnabled());
        QTest::mouseClick(SelectionWindow()->Command1, Qt::LeftButton);
        // Waits until the service has the player request in hand, so the next click falls while
        // the reply is outstanding and not before it was asked for. isEmpty() is tested first
        // because last() must not be called on an empty list.
        QTRY_VERIFY_WITH_TIMEOUT(
            !service_.Requests().isEmpty() && service_.Requests().last().contains(QStringLiteral("MUSIC_1001")),
            kLoadTimeout);
        // The list still answers the user while the reply hangs.
        QTest::mouseClick(SelectionWindow()->Command2, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(SelectionWindow()->wb1->LocationURL().contains(QStringLiteral("NSearch")),
                                 kLoadTimeout);
        ExpectRefused();
        CloseAndComeBack();
    }

    // A reply dripped a byte at a time is given up at its deadline, counted
    // from the first press: a second press neither asks again nor restarts it.
    // A busy pointer shows while it is pending.
    void drippedReplyEndsAtItsDeadline()
    {
        // The fields are well formed but come behind 1000 spaces, so at one byte a time the
        // deadline passes long before they arrive.
        service_.SetPlayerReply(Reply{200,
                                      "text/xml",
                                      QByteArray(1000, ' ') + Field("mp3path", Path()) + Field("mp3dl", Host()),
                                      {},
                                      Conduct::Drip});
        Search(QStringLiteral("晴天"));
        OpenLink(QStringLiteral("song-%1").arg(StandinService::kSong), StandinService::SongPath(StandinService::kSong));
        QPointer<Form2> form2 = SelectionWindow();
        QTRY_VERIFY(form2->Command1->isEnabled());
        // The cast gives null if wb2 is some other kind of browser, which the next line turns into
        // a failure instead of a crash.
        auto* pane = qobject_cast<ReplyBrowser*>(form2->wb2);
        QVERIFY(pane);
        // Set before the first press, from which it counts. kLoadTimeout has to be longer than
        // these 3 seconds, or the wait for DocumentComplete below gives up first.
        pane->SetDeadline(3000);
        // Counted as a difference from "before", so requests already in the service's log do not
        // matter.
        const auto playerRequests = [this] {
            return service_.Requests().filter(QStringLiteral("getNewMuiseByRid")).size();
        };
        const auto before = playerRequests();
        // Created before the press, so a completion that comes early is still recorded.
        QSignalSpy complete(pane, &WebBrowser::DocumentComplete);
        QTest::mouseClick(form2->Command1, Qt::LeftButton);
        // The second press must find the first request already sent; otherwise the unchanged count
        // at the end would prove nothing about it.
        QTRY_COMPARE(playerRequests(), before + 1);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        QTest::mouseClick(form2->Command1, Qt::LeftButton);
        QVERIFY(complete.wait(kLoadTimeout));
        QCOMPARE(complete.count(), 1);
        QCOMPARE(playerRequests(), before + 1);
        QVERIFY(!pane->IsPending());
        // Override cursors form a stack, and null means it is empty: the second press must not
        // have left one behind.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        ExpectRefused();
        CloseAndComeBack();
    }

    void playerOnAClosedPort()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString closed = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        UseEndpoints(ServiceEndpoints::ForHosts(service_.HostPort().toStdU16String(), closed.toStdU16String()));
        Search(QStringLiteral("晴天"));
        Choose(StandinService::kSong);
        ExpectRefused();
        CloseAndComeBack();
    }

    void resultListOf5MB()
    {
        // Padding of 5 MiB on the result list; the song must still be found in it and chosen as
        // usual. cleanup() takes the padding away again.
        service_.SetSearchPadding(5 * 1024 * 1024);
        Search(QStringLiteral("晴天"));
        Choose(StandinService::kSong);
        QTRY_VERIFY(MainWindow()->isVisible());
        QCOMPARE(MainWindow()->Text2->text(), Link(StandinService::kSong));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output is included below it,
// where the full class is known.
LUMIQO_ENGINE_TEST_MAIN(HostileServiceTest)
#include "HostileServiceTest.moc"
