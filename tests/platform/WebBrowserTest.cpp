// The browser pane over the real web engine, against the stand-in service on
// loopback: status texts, document snapshots of tagged replies, new windows,
// and lifetimes that end while the engine is still busy.
#include "platform/browser/WebEngineBrowser.h"
#include "tests/support/GuiTest.h"
#include "tools/standin/StandinService.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

using namespace lumiqo;

class WebBrowserTest : public QObject {
    Q_OBJECT

private:
    StandinService service_;
    std::unique_ptr<QWidget> window_;
    WebEngineBrowser* pane_ = nullptr;

    QString Address(const QString& pathAndQuery) const
    {
        return QStringLiteral("http://") + service_.HostPort() + pathAndQuery;
    }
    QString ReplyAddress(int songId) const
    {
        return Address(QStringLiteral("/webmusic/st/getNewMuiseByRid?rid=MUSIC_%1").arg(songId));
    }

private slots:
    void initTestCase() { QVERIFY(service_.Listen()); }

    void init()
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(400, 300);
        pane_ = new WebEngineBrowser(window_.get());
        pane_->setGeometry(0, 0, 400, 300);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() { window_.reset(); }

    // The engine itself works on this display: a plain view loads a page over
    // loopback and its text can be read back.
    void engineLoadsLoopbackPage()
    {
        QWebEngineView view;
        view.resize(300, 200);
        view.show();
        QSignalSpy finished(view.page(), &QWebEnginePage::loadFinished);
        view.load(QUrl(Address(QStringLiteral("/yinyue/42"))));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), true);
        QString text;
        view.page()->toPlainText([&text](const QString& t) { text = t; });
        QTRY_VERIFY_WITH_TIMEOUT(text.contains(QStringLiteral("歌曲页面")), 10000);
    }

    void statusTextsEndInDone()
    {
        QSignalSpy status(pane_, &WebBrowser::StatusTextChange);
        QSignalSpy complete(pane_, &WebBrowser::DocumentComplete);
        pane_->Navigate(Address(QStringLiteral("/yinyue/7")));
        QVERIFY(complete.wait(30000));
        QVERIFY(status.count() >= 2);
        QVERIFY(!status.first().first().toString().isEmpty());
        QVERIFY(status.first().first().toString() != QStringLiteral("完成"));
        QCOMPARE(status.last().first().toString(), QStringLiteral("完成"));
        QCOMPARE(pane_->LocationURL(), Address(QStringLiteral("/yinyue/7")));
        QVERIFY(pane_->HasBody());
        QVERIFY(pane_->BodyText().contains(QStringLiteral("歌曲页面")));
    }

    void taggedRepliesKeepTheirTags_data()
    {
        QTest::addColumn<int>("songId");
        QTest::newRow("text/xml") << int(StandinService::kSong);
        QTest::newRow("text/plain") << int(StandinService::kPlainText);
    }

    void taggedRepliesKeepTheirTags()
    {
        QFETCH(int, songId);
        QSignalSpy complete(pane_, &WebBrowser::DocumentComplete);
        pane_->Navigate(ReplyAddress(songId));
        QVERIFY(complete.wait(30000));
        const QString text = pane_->BodyText();
        QVERIFY2(text.contains(QStringLiteral("<mp3path>%1</mp3path>").arg(StandinService::Mp3PathFor(songId))),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("<mp3dl>%1</mp3dl>").arg(service_.HostPort())), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("<name>示例歌曲 %1</name>").arg(songId)));
    }

    void documentWithoutBody()
    {
        QSignalSpy complete(pane_, &WebBrowser::DocumentComplete);
        pane_->Navigate(ReplyAddress(StandinService::kNoBody));
        QVERIFY(complete.wait(30000));
        QVERIFY(!pane_->HasBody());
        QVERIFY(pane_->BodyText().isEmpty());
    }

    // The engine speaks Chinese: its menu entries and its own error pages.
    void builtInTextsAreChinese()
    {
        QWebEnginePage* page = pane_->View()->page();
        for (const auto action : {QWebEnginePage::Back, QWebEnginePage::Forward, QWebEnginePage::Reload,
                                  QWebEnginePage::SavePage, QWebEnginePage::ViewSource, QWebEnginePage::Copy})
            QVERIFY2(test::HasChinese(page->action(action)->text()), qPrintable(page->action(action)->text()));

        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
        probe.close();
        QSignalSpy complete(pane_, &WebBrowser::DocumentComplete);
        pane_->Navigate(refused);
        QVERIFY(complete.wait(30000));
        QVERIFY2(test::HasChinese(pane_->BodyText()), qPrintable(pane_->BodyText()));
        QVERIFY(!pane_->BodyText().contains(QStringLiteral("can't be reached")));
        test::SaveScreenshot(window_.get(), QStringLiteral("browser-error-page"));
    }

    void emptyAddressOpensNothing()
    {
        QSignalSpy status(pane_, &WebBrowser::StatusTextChange);
        pane_->Navigate2(QString());
        pane_->Navigate(QString());
        QVERIFY(!status.wait(500));
        QVERIFY(pane_->LocationURL().isEmpty());
    }

    void newWindowRequestCarriesTheLink()
    {
        QSignalSpy complete(pane_, &WebBrowser::DocumentComplete);
        pane_->Navigate(Address(QStringLiteral("/ws/NSearch?type=all&catalog=yueku2016&key=x")));
        QVERIFY(complete.wait(30000));
        QSignalSpy newWindow(pane_, &WebBrowser::NewWindow2);
        pane_->View()->page()->runJavaScript(
            QStringLiteral("document.getElementById('song-%1').click()").arg(StandinService::kSongNewWindow));
        QVERIFY(newWindow.wait(10000));
        QCOMPARE(newWindow.first().at(1).toString(),
                 Address(QStringLiteral("/yinyue/%1").arg(StandinService::kSongNewWindow)));
        // Nobody opened it, so no page of a second window exists.
        QCOMPARE(pane_->LocationURL(), Address(QStringLiteral("/ws/NSearch?type=all&catalog=yueku2016&key=x")));
    }

    void deletedInsideItsOwnCompletion()
    {
        QPointer<WebEngineBrowser> pane = pane_;
        connect(pane_, &WebBrowser::DocumentComplete, pane_, [pane] { pane->deleteLater(); });
        pane_->Navigate(Address(QStringLiteral("/yinyue/8")));
        QTRY_VERIFY_WITH_TIMEOUT(pane.isNull(), 30000);
    }

    void destroyedWhileItsReplyIsPending()
    {
        service_.SetPlayerDelay(800);
        bool touched = false;
        connect(pane_, &WebBrowser::DocumentComplete, this, [&touched] { touched = true; });
        pane_->Navigate(ReplyAddress(StandinService::kSlowReply));
        QTRY_VERIFY_WITH_TIMEOUT(service_.Requests().last().contains(QStringLiteral("MUSIC_1006")), 30000);
        delete pane_;
        pane_ = nullptr;
        // Nothing may arrive: waiting past the reply's delay is the only way to
        // see an absence.
        QTest::qWait(1500);
        QVERIFY(!touched);
        service_.SetPlayerDelay(0);
    }
};

LUMIQO_ENGINE_TEST_MAIN(WebBrowserTest)
#include "WebBrowserTest.moc"
