// The proxy decision read from an environment, and its credentials asked
// once for all stacks (the asking replaced; the real dialog is met on the
// road, tests/ui/ProxyRoadTest.cpp).
#include "platform/network/ProxyDecision.h"

#include <QAuthenticator>
#include <QTest>

using namespace lumiqo;

namespace {

QProcessEnvironment Environment(const QStringList& assignments)
{
    QProcessEnvironment environment;
    for (const QString& assignment : assignments) {
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        environment.insert(assignment.left(equals), assignment.mid(equals + 1));
    }
    return environment;
}

QString Route(ProxyDecision& decision, const QString& address)
{
    const QNetworkProxy proxy = decision.ProxyFor(QUrl(address));
    if (proxy.type() == QNetworkProxy::NoProxy)
        return QStringLiteral("direct");
    return QStringLiteral("%1:%2").arg(proxy.hostName()).arg(proxy.port());
}

}  // namespace

class ProxyDecisionTest : public QObject {
    Q_OBJECT

private slots:
    void routesFollowTheEnvironment_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("route");
        const QString song = QStringLiteral("http://search.example.invalid/yinyue/1");
        QTest::newRow("lower-case wins") << QStringList{"http_proxy=http://a.invalid:1",
                                                        "HTTP_PROXY=http://b.invalid:2"}
                                         << song << "a.invalid:1";
        QTest::newRow("upper-case alone") << QStringList{"HTTP_PROXY=http://b.invalid:2"} << song << "b.invalid:2";
        QTest::newRow("without a scheme") << QStringList{"http_proxy=127.0.0.1:3128"} << song << "127.0.0.1:3128";
        QTest::newRow("without a port") << QStringList{"http_proxy=http://p.invalid"} << song << "p.invalid:80";
        QTest::newRow("exact host") << QStringList{"http_proxy=p.invalid:8", "no_proxy=search.example.invalid"} << song
                                    << "direct";
        QTest::newRow("domain with a dot")
            << QStringList{"http_proxy=p.invalid:8", "no_proxy=x.invalid, .example.invalid"} << song << "direct";
        QTest::newRow("domain without a dot")
            << QStringList{"http_proxy=p.invalid:8", "no_proxy=example.invalid"} << song << "direct";
        QTest::newRow("only a suffix of a label")
            << QStringList{"http_proxy=p.invalid:8", "no_proxy=ample.invalid"} << song << "p.invalid:8";
        QTest::newRow("host and its port")
            << QStringList{"http_proxy=p.invalid:8", "no_proxy=search.example.invalid:80"} << song << "direct";
        QTest::newRow("host and another port")
            << QStringList{"http_proxy=p.invalid:8", "no_proxy=search.example.invalid:81"} << song << "p.invalid:8";
        QTest::newRow("everything") << QStringList{"http_proxy=p.invalid:8", "no_proxy=*"} << song << "direct";
        QTest::newRow("address range") << QStringList{"http_proxy=p.invalid:8", "no_proxy=10.0.0.0/8"}
                                       << "http://10.1.2.3/x"
                                       << "direct";
        QTest::newRow("outside the range")
            << QStringList{"http_proxy=p.invalid:8", "no_proxy=10.0.0.0/8"} << "http://11.1.2.3/x"
            << "p.invalid:8";
        QTest::newRow("upper-case list") << QStringList{"http_proxy=p.invalid:8", "NO_PROXY=SEARCH.example.invalid"}
                                         << song << "direct";
        QTest::newRow("loopback is no exception") << QStringList{"http_proxy=p.invalid:8"} << "http://localhost:5/x"
                                                  << "p.invalid:8";
    }

    void routesFollowTheEnvironment()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, address);
        QFETCH(QString, route);
        ProxyDecision decision(Environment(environment));
        QCOMPARE(decision.From(), ProxyDecision::Source::Environment);
        QCOMPARE(Route(decision, address), route);
    }

    void anUnusableProxyIsSaidAndTheRoadGoesDirect_data()
    {
        QTest::addColumn<QString>("named");
        QTest::newRow("scheme alone") << QStringLiteral("http://");
        QTest::newRow("broken address") << QStringLiteral("http://[::1");
        QTest::newRow("port alone") << QStringLiteral(":8080");
    }

    void anUnusableProxyIsSaidAndTheRoadGoesDirect()
    {
        QFETCH(QString, named);
        QTest::ignoreMessage(QtWarningMsg, "lumiqo：http_proxy 中的代理服务器地址无法使用，将直接连接");
        ProxyDecision decision(Environment({QStringLiteral("http_proxy=") + named}));
        QCOMPARE(decision.From(), ProxyDecision::Source::Environment);
        QCOMPARE(Route(decision, QStringLiteral("http://search.example.invalid/yinyue/1")), QStringLiteral("direct"));
    }

    void withoutAProxyInTheEnvironmentTheDesktopDecides()
    {
        ProxyDecision decision(Environment({"no_proxy=*", "https_proxy=http://p.invalid:8"}));
        QCOMPARE(decision.From(), ProxyDecision::Source::Desktop);
    }

    void credentialsInTheAddressAreKeptNotHandedOut()
    {
        ProxyDecision decision(Environment({"http_proxy=http://us%40er:p%3Ass@p.invalid:8"}));
        const QNetworkProxy proxy = decision.ProxyFor(QUrl(QStringLiteral("http://search.invalid/")));
        QCOMPARE(proxy.hostName(), QStringLiteral("p.invalid"));
        QVERIFY(proxy.user().isEmpty());
        QVERIFY(proxy.password().isEmpty());
        QVERIFY(decision.Credentials());
        QCOMPARE(decision.Credentials()->user, QStringLiteral("us@er"));
        QCOMPARE(decision.Credentials()->password, QStringLiteral("p:ss"));
    }

    void eachStackTriesTheAnswerOnceBeforeTheUserIsAskedAgain()
    {
        ProxyDecision decision(Environment({"http_proxy=http://old:pw@p.invalid:8"}));
        QStringList asked;
        decision.SetAsker([&](const QString& proxyName) {
            asked << proxyName;
            return std::optional<ProxyCredentials>(ProxyCredentials{"new", QString::number(asked.size())});
        });
        const auto answer = [&](NetworkStack stack) {
            QAuthenticator authenticator;
            authenticator.setRealm(QStringLiteral("lumiqo"));
            decision.Answer(stack, QStringLiteral("p.invalid:8"), &authenticator);
            return authenticator.user() + QLatin1Char('/') + authenticator.password();
        };
        // The address's credentials, without asking.
        QCOMPARE(answer(NetworkStack::Engine), QStringLiteral("old/pw"));
        QVERIFY(asked.isEmpty());
        // Asked again: they were refused, and the user is asked.
        QCOMPARE(answer(NetworkStack::Engine), QStringLiteral("new/1"));
        QCOMPARE(asked, QStringList{"p.invalid:8"});
        // The other stacks take that answer without asking.
        QCOMPARE(answer(NetworkStack::Reply), QStringLiteral("new/1"));
        QCOMPARE(decision.TakeForStack(NetworkStack::Player)->password, QStringLiteral("1"));
        QVERIFY(!decision.TakeForStack(NetworkStack::Player));
        QCOMPARE(asked.size(), 1);
        // A stack refused the answer it tried: asked once more.
        QCOMPARE(answer(NetworkStack::Reply), QStringLiteral("new/2"));
        QCOMPARE(answer(NetworkStack::Engine), QStringLiteral("new/2"));
        QCOMPARE(asked.size(), 2);
    }

    void cancellingRefusesAndAQuestionIsNeverAskedTwiceAtOnce()
    {
        ProxyDecision decision(Environment({"http_proxy=http://p.invalid:8"}));
        int asked = 0;
        bool innerRefused = false;
        decision.SetAsker([&](const QString&) -> std::optional<ProxyCredentials> {
            ++asked;
            // Another stack asks while the question is open.
            QAuthenticator inner;
            inner.setRealm(QStringLiteral("lumiqo"));
            decision.Answer(NetworkStack::Reply, QStringLiteral("p.invalid:8"), &inner);
            innerRefused = inner.isNull();
            return std::nullopt;
        });
        QAuthenticator authenticator;
        authenticator.setRealm(QStringLiteral("lumiqo"));
        decision.Answer(NetworkStack::Engine, QStringLiteral("p.invalid:8"), &authenticator);
        QCOMPARE(asked, 1);
        QVERIFY(innerRefused);
        QVERIFY(authenticator.isNull());
        QVERIFY(!decision.Credentials());

        // The engine asks again for the load just cancelled: refused unasked.
        const QUrl load(QStringLiteral("http://search.invalid/list"));
        decision.SetAsker([&](const QString&) -> std::optional<ProxyCredentials> {
            ++asked;
            return std::nullopt;
        });
        for (int i = 0; i < 3; ++i) {
            QAuthenticator again;
            again.setRealm(QStringLiteral("lumiqo"));
            decision.Answer(NetworkStack::Engine, QStringLiteral("p.invalid:8"), &again, load);
            QVERIFY(again.isNull());
        }
        QCOMPARE(asked, 2);
        // Another load asks the user again.
        QAuthenticator other;
        decision.Answer(NetworkStack::Engine, QStringLiteral("p.invalid:8"), &other,
                        QUrl(QStringLiteral("http://search.invalid/other")));
        QCOMPARE(asked, 3);
    }
};

QTEST_GUILESS_MAIN(ProxyDecisionTest)
#include "ProxyDecisionTest.moc"
