// Lumiqo's own error pages: each failure the engine reports reads as its own
// Chinese sentence, with the site's host and, for a proxy, the proxy's
// host and port (never its user or password).
#include "platform/browser/ErrorPage.h"

#include <QNetworkProxy>
#include <QTest>

using namespace lumiqo;

namespace {

const QUrl kAddress(QStringLiteral("http://music.example.invalid/yinyue/1"));

// The page's text as it is shown: its escaped HTML back to plain text.
QString Unescaped(QString html)
{
    html.replace(QLatin1String("&quot;"), QLatin1String("\""));
    html.replace(QLatin1String("&lt;"), QLatin1String("<"));
    html.replace(QLatin1String("&gt;"), QLatin1String(">"));
    html.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return html;
}

}  // namespace

class ErrorPageTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        qunsetenv("http_proxy");
        qunsetenv("HTTP_PROXY");
    }

    void eachFailureReadsAsItsOwnSentence_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("proxy");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("hint");
        const QString network = QStringLiteral("请检查网络连接");
        const QString settings = QStringLiteral("请检查代理设置");
        const QString credentials = QStringLiteral("请检查代理的用户名和密码");
        QTest::newRow("refused") << -102 << QString() << QStringLiteral("music.example.invalid 拒绝了连接请求。")
                                 << network;
        QTest::newRow("name not resolved")
            << -105 << QString() << QStringLiteral("找不到 music.example.invalid 的服务器。") << network;
        QTest::newRow("disconnected") << -106 << QString()
                                      << QStringLiteral("连接不到 music.example.invalid：网络已断开。") << network;
        QTest::newRow("timed out") << -7 << QString() << QStringLiteral("music.example.invalid 的响应时间过长。")
                                   << network;
        QTest::newRow("connection timed out")
            << -118 << QString() << QStringLiteral("music.example.invalid 的响应时间过长。") << network;
        QTest::newRow("reset") << -101 << QString() << QStringLiteral("与 music.example.invalid 的连接被重置。")
                               << network;
        QTest::newRow("proxy unreachable") << -130 << QStringLiteral("proxy.lan:3128")
                                           << QStringLiteral("连接不到代理服务器 proxy.lan:3128。") << settings;
        QTest::newRow("unknown proxy unreachable")
            << -130 << QString() << QStringLiteral("连接不到代理服务器。") << settings;
        QTest::newRow("proxy wants credentials")
            << -127 << QStringLiteral("proxy.lan:3128") << QStringLiteral("代理服务器 proxy.lan:3128 拒绝了身份验证。")
            << credentials;
        QTest::newRow("proxy auth unsupported")
            << -115 << QString() << QStringLiteral("代理服务器拒绝了身份验证。") << credentials;
        QTest::newRow("proxy cannot reach the site")
            << -111 << QStringLiteral("10.0.0.1:8080")
            << QStringLiteral("代理服务器 10.0.0.1:8080 无法连接到 music.example.invalid。") << network;
        QTest::newRow("socks proxy cannot reach the site")
            << -121 << QString() << QStringLiteral("代理服务器无法连接到 music.example.invalid。") << network;
        QTest::newRow("any other code") << -310 << QString()
                                        << QStringLiteral("music.example.invalid 的网页无法加载（错误代码 -310）。")
                                        << network;
        QTest::newRow("any other code with a proxy")
            << -2 << QStringLiteral("proxy.lan:3128")
            << QStringLiteral("music.example.invalid 的网页无法加载（错误代码 -2）。") << network;
    }

    void eachFailureReadsAsItsOwnSentence()
    {
        QFETCH(int, code);
        QFETCH(QString, proxy);
        QFETCH(QString, detail);
        QFETCH(QString, hint);
        const QString page = Unescaped(LoadFailedPage(kAddress, code, proxy));
        QVERIFY2(page.contains(QStringLiteral("<h1>无法访问此网站</h1>")), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("<p>") + detail + QStringLiteral("</p>")), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("<p class=\"hint\">") + hint), qPrintable(page));
    }

    void proxyIsNamedByHostAndPortOnly_data()
    {
        QTest::addColumn<QNetworkProxy>("applicationProxy");
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QString>("name");
        const QNetworkProxy none(QNetworkProxy::NoProxy);
        QTest::newRow("application proxy") << QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("proxy.lan"), 3128,
                                                            QStringLiteral("alice"), QStringLiteral("secret"))
                                           << QByteArray() << QByteArray() << QStringLiteral("proxy.lan:3128");
        QTest::newRow("application proxy before the environment")
            << QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("socks.lan"), 1080) << QByteArray("http_proxy")
            << QByteArray("http://other.lan:8080/") << QStringLiteral("socks.lan:1080");
        QTest::newRow("http_proxy with credentials")
            << none << QByteArray("http_proxy") << QByteArray("http://alice:secret@10.0.0.1:8080/")
            << QStringLiteral("10.0.0.1:8080");
        QTest::newRow("HTTP_PROXY without a scheme")
            << none << QByteArray("HTTP_PROXY") << QByteArray("squid.lan:3128") << QStringLiteral("squid.lan:3128");
        QTest::newRow("no port") << none << QByteArray("http_proxy") << QByteArray("http://squid.lan")
                                 << QStringLiteral("squid.lan");
        QTest::newRow("none") << none << QByteArray() << QByteArray() << QString();
    }

    void proxyIsNamedByHostAndPortOnly()
    {
        QFETCH(QNetworkProxy, applicationProxy);
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, setting);
        QFETCH(QString, name);
        QNetworkProxy::setApplicationProxy(applicationProxy);
        if (!variable.isEmpty())
            qputenv(variable.constData(), setting);
        QCOMPARE(ProxyName(), name);
        // The page the engine's failures get names the same proxy, and
        // nothing of its credentials.
        const QString page = LoadFailedPage(kAddress, -130);
        const QString expected = name.isEmpty() ? QStringLiteral("连接不到代理服务器。")
                                                : QStringLiteral("连接不到代理服务器 %1。").arg(name);
        QVERIFY2(page.contains(expected), qPrintable(page));
        QVERIFY(!page.contains(QLatin1String("alice")));
        QVERIFY(!page.contains(QLatin1String("secret")));
    }

    void diedRendererPageNamesTheHost()
    {
        const QString page = RendererDiedPage(kAddress);
        QVERIFY(page.contains(QStringLiteral("<h1>网页无法显示</h1>")));
        QVERIFY(page.contains(QStringLiteral("显示 music.example.invalid 的网页时出错，重新加载后仍然出错。")));
    }
};

QTEST_GUILESS_MAIN(ErrorPageTest)
#include "ErrorPageTest.moc"
