// The whole road behind a proxy: the result list, a song page, "选择完毕",
// the link and "试听" with the MP3 fetched, each request through a logging
// proxy on 127.0.0.1. The service's hosts end in ".invalid", so a request that
// goes around the proxy cannot reach the stand-in at all. The run takes its
// proxy once, so each way of naming one is a run of its own, chosen by
// LUMIQO_PROXY_ROAD (tests/CMakeLists.txt).
#include "app/Endpoints.h"
#include "platform/MediaPlayer.h"
#include "platform/WebBrowser.h"
#include "platform/browser/ReplyBrowser.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RoadTest.h"
#include "tests/support/SinkRecorder.h"
#include "tools/proxy/LoggingProxy.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace lumiqo;

namespace {

const QString kSearchHost = QStringLiteral("search.lumiqo.invalid");
const QString kPlayerHost = QStringLiteral("player.lumiqo.invalid");
const QString kMp3Host = QStringLiteral("mp3.lumiqo.invalid");
const QString kUser = QStringLiteral("lumiqo");
const QString kPassword = QStringLiteral("secret");

struct Credentials {
    QString user;
    QString password;
};

// How a run names its proxy, and what the road should then do.
struct ProxyCase {
    QString name;
    bool passwordRequired = false;
    bool passwordInAddress = false;
    bool proxyDown = false;
    bool desktop = false;
    bool noProxyForPlayer = false;
    // The dialog's answers, in turn; std::nullopt presses 取消.
    QList<std::optional<Credentials>> answers;
    bool served = true;
    // Requests refused for want of a password, at most.
    int refusals = 0;
};

const QList<ProxyCase> kCases = {
    {QStringLiteral("environment")},
    {QStringLiteral("desktop"), false, false, false, true},
    {QStringLiteral("address-password"), true, true, false, false, false, {}, true, 3},
    // A wrong password first: asked again, then the right one serves all three.
    {QStringLiteral("dialog"),
     true,
     false,
     false,
     false,
     false,
     {Credentials{kUser, QStringLiteral("wrong")}, Credentials{kUser, kPassword}},
     true,
     4},
    {QStringLiteral("cancel"), true, false, false, false, false, {std::nullopt}, false, 1},
    {QStringLiteral("no-proxy"), false, false, false, false, true},
    {QStringLiteral("proxy-down"), false, false, true, false, false, {}, false, 0},
};

}  // namespace

class ProxyRoadTest : public test::RoadTest {
    Q_OBJECT

private:
    ProxyCase case_;
    LoggingProxy proxy_;
    QTemporaryDir home_;
    QTimer answerer_;
    QStringList dialogTexts_;
    QString failure_;
    // How long the user looks at the dialog before answering.
    int answerDelayMs_ = 0;
    QElapsedTimer dialogSeen_;
    // Whether a dialog was open while the reply pane waited for its reply.
    bool replyWaitedOnTheDialog_ = false;

    QString PlayerHost() const
    {
        return case_.noProxyForPlayer ? QStringLiteral("localhost:%1").arg(service_.Port()) : kPlayerHost;
    }
    QString Mp3Host() const { return case_.noProxyForPlayer ? PlayerHost() : kMp3Host; }

    QSet<QString> ProxiedHosts() const
    {
        QSet<QString> hosts;
        for (const QUrl& url : proxy_.Passed())
            hosts << url.host();
        return hosts;
    }

    // Answers the password dialog as a user would: types into the focused
    // name field, then the password, and presses Enter (or 取消).
    void AnswerDialog()
    {
        auto* dialog = QApplication::activeModalWidget();
        // Answered once it has the keyboard, as the user would type into it.
        if (!dialog || dialog->objectName() != QLatin1String("ProxyLogin") || !dialog->isActiveWindow())
            return;
        if (Form2* form2 = test::SelectionWindow()) {
            if (auto* pane = qobject_cast<ReplyBrowser*>(form2->wb2); pane && pane->IsPending())
                replyWaitedOnTheDialog_ = true;
        }
        if (answerDelayMs_ > 0) {
            if (!dialogSeen_.isValid())
                dialogSeen_.start();
            if (dialogSeen_.elapsed() < answerDelayMs_)
                return;
            dialogSeen_.invalidate();
        }
        auto* text = dialog->findChild<QLabel*>(QStringLiteral("ProxyText"));
        auto* user = dialog->findChild<QLineEdit*>(QStringLiteral("ProxyUser"));
        auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("ProxyPassword"));
        if (!text || !user || !password) {
            failure_ = QStringLiteral("the dialog lacks its fields");
            dialog->close();
            return;
        }
        if (QApplication::focusWidget() != user)
            failure_ = QStringLiteral("the focus is not in 用户名");
        if (password->echoMode() != QLineEdit::Password)
            failure_ = QStringLiteral("the password is shown");
        dialogTexts_ << text->text();
        const std::optional<Credentials> answer =
            dialogTexts_.size() <= case_.answers.size() ? case_.answers[dialogTexts_.size() - 1] : std::nullopt;
        if (!answer) {
            for (auto* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("取消"))
                    button->click();
            }
            return;
        }
        QTest::keyClicks(user, answer->user);
        QTest::keyClicks(password, answer->password);
        QTest::keyClick(password, Qt::Key_Return);
    }

    void NameTheProxy(const QString& address)
    {
        if (case_.desktop) {
            QVERIFY(home_.isValid());
            // The desktop's settings, as GNOME keeps them; here in a key file.
            qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
            qputenv("GSETTINGS_BACKEND", "keyfile");
            // As a GNOME session names itself: libproxy up to 0.4 reads the
            // first, 0.5 (Debian 13) the second.
            qputenv("DESKTOP_SESSION", "gnome");
            qputenv("XDG_CURRENT_DESKTOP", "GNOME");
            const QUrl proxy(address);
            const QList<QStringList> settings = {
                {"org.gnome.system.proxy", "mode", "manual"},
                {"org.gnome.system.proxy.http", "host", proxy.host()},
                {"org.gnome.system.proxy.http", "port", QString::number(proxy.port())},
            };
            for (const QStringList& setting : settings)
                QCOMPARE(QProcess::execute(QStringLiteral("gsettings"), QStringList{"set"} + setting), 0);
            return;
        }
        QString named = address;
        if (case_.passwordInAddress)
            named.replace(QLatin1String("://"), QStringLiteral("://%1:%2@").arg(kUser, kPassword));
        qputenv("http_proxy", named.toUtf8());
        if (case_.noProxyForPlayer)
            qputenv("no_proxy", "example.invalid,localhost");
    }

    void SearchFor(const QString& name)
    {
        Form1* form1 = test::MainWindow();
        test::TypeText(form1->Text1, name);
        QTest::mouseClick(form1->Command1, Qt::LeftButton);
        // The search goes ahead at once, or as soon as it is ready.
        QTRY_VERIFY_WITH_TIMEOUT(test::SelectionWindow(), test::kLoadTimeout);
    }

private slots:
    void initTestCase()
    {
        const QString name = qEnvironmentVariable("LUMIQO_PROXY_ROAD");
        for (const ProxyCase& each : kCases) {
            if (each.name == name)
                case_ = each;
        }
        QVERIFY2(!case_.name.isEmpty(), "LUMIQO_PROXY_ROAD names no road");
        QVERIFY2(!test::SinkRecorder::SinkName().isEmpty(), "no audio sink: run the tests through scripts/test");
        for (const char* variable : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY",
                                     "all_proxy", "ALL_PROXY"})
            qunsetenv(variable);

        QVERIFY(service_.Listen());
        QVERIFY(proxy_.Listen(service_.Port()));
        const QString address = QStringLiteral("http://127.0.0.1:%1").arg(proxy_.Port());
        if (case_.passwordRequired)
            proxy_.RequireCredentials(kUser, kPassword);
        if (case_.proxyDown)
            proxy_.Close();  // its port named, nobody listening
        NameTheProxy(address);
        UseEndpoints(ServiceEndpoints::ForHosts(kSearchHost.toStdU16String(), PlayerHost().toStdU16String()));
        service_.SetMp3Host(Mp3Host());

        connect(&answerer_, &QTimer::timeout, this, &ProxyRoadTest::AnswerDialog);
        answerer_.start(50);
        forms::Form1().Show();
        QVERIFY(QTest::qWaitForWindowExposed(test::MainWindow()));
    }

    void cleanupTestCase() { answerer_.stop(); }

    void theRoadFollowsTheProxy()
    {
        if (!case_.served)
            QSKIP("this road ends at the result list");
        Search(QStringLiteral("晴天"));
        Choose(StandinService::kSong);
        const QString link =
            QStringLiteral("http://%1/resource/%2").arg(Mp3Host(), StandinService::Mp3PathFor(StandinService::kSong));
        QTRY_COMPARE_WITH_TIMEOUT(test::MainWindow()->Text2->text(), link, test::kLoadTimeout);
        QTRY_VERIFY(test::MainWindow()->isVisible());

        QTest::mouseClick(test::MainWindow()->Command4, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(test::MainWindow()->wm1->State(), PlayState::Playing, test::kLoadTimeout);
        const QString mp3Path =
            QLatin1Char('/') + QStringLiteral("resource/") + StandinService::Mp3PathFor(StandinService::kSong);
        QTRY_VERIFY_WITH_TIMEOUT(service_.Requests().contains(mp3Path), test::kLoadTimeout);
        QVERIFY2(failure_.isEmpty(), qPrintable(failure_));

        // Every request of the road went through the proxy, but for the
        // hosts no_proxy names, which went straight to the service.
        const QSet<QString> expected =
            case_.noProxyForPlayer ? QSet<QString>{kSearchHost} : QSet<QString>{kSearchHost, kPlayerHost, kMp3Host};
        QCOMPARE(ProxiedHosts(), expected);
        const QStringList passedPaths = [this] {
            QStringList paths;
            for (const QUrl& url : proxy_.Passed())
                paths << url.path();
            return paths;
        }();
        QVERIFY(passedPaths.contains(QStringLiteral("/ws/NSearch")));
        QVERIFY(passedPaths.contains(StandinService::SongPath(StandinService::kSong)));
        QCOMPARE(passedPaths.contains(QStringLiteral("/webmusic/st/getNewMuiseByRid")), !case_.noProxyForPlayer);
        QCOMPARE(passedPaths.contains(mp3Path), !case_.noProxyForPlayer);
        if (case_.noProxyForPlayer) {
            QVERIFY(service_.Requests().contains(StandinService::PlayerPath(StandinService::kSong)));
        }
    }

    void passwordsAreAskedOnceAndNeverStormed()
    {
        if (!case_.passwordRequired)
            QSKIP("this proxy asks for no password");
        if (!case_.served) {
            // Cancelled: the result list shows the error page, and nothing
            // reached the service.
            SearchFor(QStringLiteral("晴天"));
            QTRY_VERIFY_WITH_TIMEOUT(test::SelectionWindow() && test::SelectionWindow()->wb1->BodyText().contains(
                                                                    QStringLiteral("无法访问此网站")),
                                     test::kLoadTimeout);
            QVERIFY(service_.Requests().isEmpty());
        }
        QCOMPARE(dialogTexts_.size(), case_.answers.size());
        for (const QString& text : dialogTexts_)
            QCOMPARE(text, QStringLiteral("代理服务器 127.0.0.1:%1 要求输入用户名和密码").arg(proxy_.Port()));
        // One refusal per stack before its answer, one more for the wrong one.
        int refusals = 0;
        QStringList refused;
        for (const LoggingProxy::Entry& entry : proxy_.Log()) {
            // The engine's own icon fetch after a cancelled load never asks.
            if (entry.url.path() == QLatin1String("/favicon.ico"))
                continue;
            refusals += entry.status == 407;
            if (entry.status == 407)
                refused << entry.url.toString();
        }
        QVERIFY2(refusals <= case_.refusals, qPrintable(refused.join(QLatin1Char(' '))));
        QVERIFY(proxy_.RefusedCount(QStringLiteral("/yinyue/")) == 0);
        QVERIFY2(failure_.isEmpty(), qPrintable(failure_));
    }

    void aProxyThatIsDownLeavesTheErrorPage()
    {
        if (!case_.proxyDown)
            QSKIP("this proxy is up");
        SearchFor(QStringLiteral("晴天"));
        QTRY_VERIFY_WITH_TIMEOUT(test::SelectionWindow() && test::SelectionWindow()->wb1->BodyText().contains(
                                                                QStringLiteral("无法访问此网站")),
                                 test::kLoadTimeout);
        QVERIFY(service_.Requests().isEmpty());
        QVERIFY(proxy_.Log().isEmpty());
        QVERIFY(dialogTexts_.isEmpty());
    }

    // The user takes longer over the password than a reply may take: the
    // reply's time stands still while the dialog is open, and the link comes.
    void aSlowAnswerStillGetsTheReply()
    {
        if (case_.name != QLatin1String("dialog"))
            QSKIP("one road with the password dialog is enough");
        Search(QStringLiteral("晴天"));
        OpenLink(QStringLiteral("song-%1").arg(StandinService::kSong), StandinService::SongPath(StandinService::kSong));
        QTRY_VERIFY_WITH_TIMEOUT(test::SelectionWindow()->Command1->isEnabled(), test::kLoadTimeout);
        // A new password: the reply pane is the first to be refused the one
        // it knows, and so asks the user.
        const QString changed = QStringLiteral("changed");
        proxy_.RequireCredentials(kUser, changed);
        case_.answers.append(Credentials{kUser, changed});
        auto* pane = qobject_cast<ReplyBrowser*>(test::SelectionWindow()->wb2);
        QVERIFY(pane);
        // Long enough for both exchanges with the proxy on a loaded machine
        // with a sanitized build (0.7-0.8 s each seen), yet well before the
        // answer: a deadline that ran during the dialog would fire in it.
        pane->SetDeadline(4000);
        answerDelayMs_ = 6500;
        test::MainWindow()->Text2->clear();
        QVERIFY2(road_.PressChoose(), qPrintable(road_.Failure()));
        const QString link =
            QStringLiteral("http://%1/resource/%2").arg(Mp3Host(), StandinService::Mp3PathFor(StandinService::kSong));
        QTRY_COMPARE_WITH_TIMEOUT(test::MainWindow()->Text2->text(), link, test::kLoadTimeout);
        QVERIFY(replyWaitedOnTheDialog_);
        QCOMPARE(dialogTexts_.size(), case_.answers.size());
        QVERIFY2(failure_.isEmpty(), qPrintable(failure_));
    }

    // An informational response before the player's reply: the link still
    // comes, through the proxy (the player's host is reached no other way).
    void anEarlyHintStillGetsTheReply()
    {
        if (!case_.served)
            QSKIP("this road ends at the result list");
        if (case_.noProxyForPlayer)
            QSKIP("the engine takes one proxy for all its pages, not the player's route");
        test::MainWindow()->Text2->clear();
        service_.SetPlayerInformational({"103 Early Hints\r\nLink: </x.css>; rel=preload"});
        Search(QStringLiteral("晴天"));
        Choose(StandinService::kSong);
        const QString link =
            QStringLiteral("http://%1/resource/%2").arg(Mp3Host(), StandinService::Mp3PathFor(StandinService::kSong));
        QTRY_COMPARE_WITH_TIMEOUT(test::MainWindow()->Text2->text(), link, test::kLoadTimeout);
        service_.SetPlayerInformational({});
        QVERIFY2(failure_.isEmpty(), qPrintable(failure_));
    }
};

LUMIQO_ENGINE_TEST_MAIN(ProxyRoadTest)
#include "ProxyRoadTest.moc"
