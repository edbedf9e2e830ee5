// A reply's body undone of its Content-Encoding as it arrives, to a cap
// counted on what comes out.
#include "platform/browser/ReplyInflater.h"
#include "tests/support/Compression.h"

#include <QTest>

#include <sys/resource.h>

using namespace lumiqo;
using namespace lumiqo::test;

Q_DECLARE_METATYPE(lumiqo::ReplyInflater::State)

namespace {

using State = ReplyInflater::State;

constexpr qint64 kCap = 1024 * 1024;

// The largest this process has ever been, in KiB.
long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

class ReplyInflaterTest : public QObject {
    Q_OBJECT

private slots:
    void bodyIsUndoneOfItsCoding_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("piece");  // the bytes each arrival brings; 0: all at once
        QTest::addColumn<State>("state");
        QTest::addColumn<QByteArray>("body");

        QByteArray text;
        for (int i = 0; i < 2000; ++i)
            text += "<mp3path>a1/" + QByteArray::number(i) + ".mp3</mp3path>";
        const QByteArray gzip = Compressed(text, Wrapper::Gzip);
        const QByteArray zlib = Compressed(text, Wrapper::Zlib);
        const QByteArray raw = Compressed(text, Wrapper::Raw);
        QByteArray badChecksum = gzip;
        badChecksum[badChecksum.size() - 6] = char(badChecksum[badChecksum.size() - 6] ^ 0x55);
        QByteArray badBlock = zlib;
        badBlock[2] = char(0xFF);  // the first block's type: reserved
        const QByteArray exactlyTheCap(kCap, 'x');

        QTest::newRow("no coding") << QByteArray() << text << 0 << State::Reading << text;
        QTest::newRow("identity") << QByteArray("identity") << text << 0 << State::Reading << text;
        QTest::newRow("gzip") << QByteArray("gzip") << gzip << 0 << State::Reading << text;
        QTest::newRow("gzip, a byte at a time") << QByteArray("gzip") << gzip << 1 << State::Reading << text;
        QTest::newRow("x-gzip, in capitals and spaced")
            << QByteArray(" X-GZIP ") << gzip << 100 << State::Reading << text;
        QTest::newRow("gzip after identity") << QByteArray("identity, gzip") << gzip << 0 << State::Reading << text;
        QTest::newRow("deflate, zlib-wrapped") << QByteArray("deflate") << zlib << 0 << State::Reading << text;
        QTest::newRow("deflate, zlib-wrapped, a byte at a time")
            << QByteArray("deflate") << zlib << 1 << State::Reading << text;
        QTest::newRow("deflate, raw") << QByteArray("deflate") << raw << 0 << State::Reading << text;
        QTest::newRow("deflate, raw, a byte at a time") << QByteArray("deflate") << raw << 1 << State::Reading << text;
        QTest::newRow("bytes after the end of the stream")
            << QByteArray("gzip") << gzip + "trailing" << 0 << State::Reading << text;
        QTest::newRow("empty, no coding") << QByteArray() << QByteArray() << 0 << State::Reading << QByteArray();
        QTest::newRow("empty, gzip") << QByteArray("gzip") << QByteArray() << 0 << State::Reading << QByteArray();
        QTest::newRow("empty, deflate") << QByteArray("deflate") << QByteArray() << 0 << State::Reading << QByteArray();
        QTest::newRow("gzip, truncated") << QByteArray("gzip") << gzip.first(gzip.size() / 2) << 0 << State::Unreadable
                                         << QByteArray();
        QTest::newRow("gzip without its trailer")
            << QByteArray("gzip") << gzip.first(gzip.size() - 8) << 0 << State::Unreadable << QByteArray();
        QTest::newRow("deflate, one byte only")
            << QByteArray("deflate") << zlib.first(1) << 0 << State::Unreadable << QByteArray();
        QTest::newRow("deflate, raw, truncated")
            << QByteArray("deflate") << raw.first(raw.size() - 3) << 0 << State::Unreadable << QByteArray();
        QTest::newRow("gzip with a wrong checksum")
            << QByteArray("gzip") << badChecksum << 0 << State::Unreadable << QByteArray();
        QTest::newRow("deflate with a broken block")
            << QByteArray("deflate") << badBlock << 0 << State::Unreadable << QByteArray();
        QTest::newRow("gzip that is not gzip") << QByteArray("gzip") << text << 0 << State::Unreadable << QByteArray();
        QTest::newRow("br") << QByteArray("br") << text << 0 << State::Unreadable << QByteArray();
        QTest::newRow("gzip laid over gzip")
            << QByteArray("gzip, gzip") << Compressed(gzip, Wrapper::Gzip) << 0 << State::Unreadable << QByteArray();
        QTest::newRow("exactly the cap, gzip")
            << QByteArray("gzip") << Compressed(exactlyTheCap, Wrapper::Gzip) << 0 << State::Reading << exactlyTheCap;
        QTest::newRow("over the cap, no coding")
            << QByteArray() << exactlyTheCap + 'x' << 4096 << State::TooLarge << QByteArray();
        QTest::newRow("over the cap, gzip") << QByteArray("gzip") << Compressed(exactlyTheCap + 'x', Wrapper::Gzip) << 0
                                            << State::TooLarge << QByteArray();
        QTest::newRow("over the cap, raw deflate, a byte at a time")
            << QByteArray("deflate") << CompressedZeros(kCap + 1, Wrapper::Raw) << 1 << State::TooLarge << QByteArray();
    }

    void bodyIsUndoneOfItsCoding()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, sent);
        QFETCH(int, piece);
        QFETCH(State, state);
        QFETCH(QByteArray, body);
        ReplyInflater inflater(encoding, kCap);
        const qsizetype step = piece > 0 ? piece : qMax<qsizetype>(sent.size(), 1);
        bool reading = true;
        for (qsizetype at = 0; at < sent.size() && reading; at += step)
            reading = inflater.Add(sent.mid(at, step));
        QCOMPARE(inflater.Finish(), state == State::Reading);
        QCOMPARE(inflater.state(), state);
        QCOMPARE(inflater.body().size(), body.size());
        QCOMPARE(inflater.body(), body);
        // Once refused, nothing more is taken.
        if (state != State::Reading)
            QVERIFY(!inflater.Add("more"));
    }

    // A small reply that inflates to a gibibyte stops at the cap, holding
    // a few times the cap at most (the body's buffer grows by doubling), far
    // from the gibibyte.
    void compressionBombStopsAtTheCap()
    {
        const QByteArray bomb = CompressedZeros(qint64(1) << 30, Wrapper::Gzip);
        QVERIFY2(bomb.size() < 2 * 1024 * 1024, qPrintable(QString::number(bomb.size())));
        const long before = PeakKiB();
        constexpr qint64 cap = 32 * 1024 * 1024;
        ReplyInflater inflater("gzip", cap);
        QVERIFY(!inflater.Add(bomb));
        QCOMPARE(inflater.state(), State::TooLarge);
        QVERIFY(inflater.body().isEmpty());
        QVERIFY(!inflater.Finish());
        const long grownMiB = (PeakKiB() - before) / 1024;
        QVERIFY2(grownMiB < 8 * cap / (1024 * 1024), qPrintable(QString::number(grownMiB)));
    }
};

QTEST_GUILESS_MAIN(ReplyInflaterTest)
#include "ReplyInflaterTest.moc"
