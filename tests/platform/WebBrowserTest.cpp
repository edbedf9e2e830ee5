// The browser pane over the real web engine, against the stand-in service on
// loopback: status texts, document snapshots of tagged replies, new windows,
// and lifetimes that end while the engine is still busy.
#include "platform/browser/EngineProfile.h"
#include "platform/browser/ErrorPage.h"
#include "platform/browser/SparePage.h"
#include "platform/browser/WebEngineBrowser.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RoadTest.h"
#include "tools/standin/StandinService.h"

#include <QAbstractButton>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <memory>

using namespace lumiqo;

namespace {

// The title starts as "-", which matches none of the answers the tests expect, so a test that
// polls Title() cannot pass before the page's own script has set it.
StandinService::Reply Html(const QString& body)
{
    // The charset stands both in the header and in the page, because the bodies carry Chinese
    // script text that has to arrive intact.
    return {200, "text/html; charset=utf-8",
            (QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>-</title></head><body>") + body +
             QStringLiteral("</body></html>"))
                .toUtf8()};
}

}  // namespace

// One service serves the whole run, while each test function, and each data row of one, gets a
// window and pane of its own from init(). Most tests navigate, wait for DocumentComplete and then
// read the pane. The engine answers from the event loop, so results are awaited with spies or
// polled, not read straight after the call.
class WebBrowserTest : public QObject {
    Q_OBJECT

private:
    // Shared by all the tests: a page set with SetPage or a delay set with SetPlayerDelay outlasts
    // the test that set it.
    StandinService service_;
    std::unique_ptr<QWidget> window_;
    // Made inside window_, which takes it down in cleanup(); a test that deletes it directly
    // clears this pointer too.
    WebEngineBrowser* pane_ = nullptr;

    QString Address(const QString& pathAndQuery) const
    {
        return QStringLiteral("http://") + service_.HostPort() + pathAndQuery;
    }
    QString ReplyAddress(int songId) const { return Address(StandinService::PlayerPath(songId)); }

private slots:
    // Runs once, before the first init(). Every address is built from the service's host and port,
    // so it has to be listening by then.
    void initTestCase() { QVERIFY(service_.Listen()); }

    // Qt Test calls this before each test function and each data row;
    // historyStartsWithTheFirstPage also calls it by hand to get a second pane.
    void init()
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(400, 300);
        pane_ = new WebEngineBrowser(window_.get());
        pane_->setGeometry(0, 0, 400, 300);
        window_->show();
        // Painting, mouse clicks and the screenshot need a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Runs after a failed test as well, so no pane or page is carried into the next one.
    void cleanup() { window_.reset(); }

    // Though declared among the slots, this is not run as a test: Qt Test takes only slots that
    // return void and have no parameters. Load() below is passed over for its parameter.
    QString Title() const { return pane_->View()->page()->title(); }

    // The spy exists before the navigation begins, so an early completion is not missed. A failed
    // QVERIFY here marks the test as failed but returns only from Load(), and the caller's next
    // lines still run.
    void Load(const QString& pathAndQuery)
    {
        QSignalSpy complete(pane_, &WebBrowser::DocumentComplete);
        pane_->Navigate(Address(pathAndQuery));
        QVERIFY(complete.wait(30000));
    }

    // The engine itself works on this display: a plain view loads a page over
    // loopback and its text can be read back.
    void engineLoadsLoopbackPage()
    {
        QWebEngineView view;
        view.resize(300, 200);
        view.show();
        QSignalSpy finished(view.page(), &QWebEnginePage::loadFinished);
        view.load(QUrl(Address(StandinService::SongPath(42))));
        QVERIFY(finished.wait(30000));
        // loadFinished comes for failed loads too; its argument tells whether the page arrived.
        QCOMPARE(finished.first().first().toBool(), true);
        QString text;
        // The text is handed over later through the callback, so it is polled for instead of being
        // read at once.
        view.page()->toPlainText([&text](const QString& t) { text = t; });
        QTRY_VERIFY_WITH_TIMEOUT(text.contains(QStringLiteral("歌曲页面")), 10000);
    }

    void statusTextsEndInDone()
    {
        QSignalSpy status(pane_, &WebBrowser::StatusTextChange);
        QSignalSpy complete(pane_, &WebBrowser::DocumentComplete);
        pane_->Navigate(Address(StandinService::SongPath(7)));
        QVERIFY(complete.wait(30000));
        // At least two texts are needed for the checks below to mean anything: a first one that is
        // neither empty nor "完成", and a closing "完成" that has been told by the time the wait for
        // completion returns.
        QVERIFY(status.count() >= 2);
        QVERIFY(!status.first().first().toString().isEmpty());
        QVERIFY(status.first().first().toString() != QStringLiteral("完成"));
        QCOMPARE(status.last().first().toString(), QStringLiteral("完成"));
        QCOMPARE(pane_->LocationURL(), Address(StandinService::SongPath(7)));
        QVERIFY(pane_->HasBody());
        QVERIFY(pane_->BodyText().contains(QStringLiteral("歌曲页面")));
    }

    // The engine tells of a page's completion just after the pane has asked
    // for the next page, and a window stops loading on "完成", as the
    // selection window does: the next page comes all the same.
    void completionOfAPageLeftStopsNothing()
    {
        // There must be a finished page to leave, and it is loaded before the handler is connected
        // so that its own "完成" does not call Stop().
        Load(StandinService::SongPath(7));
        connect(pane_, &WebBrowser::StatusTextChange, pane_, [this](const QString& text) {
            if (text == QStringLiteral("完成"))
                pane_->Stop();
        });
        // Made after the first load, so it counts only what comes once page 9 has been asked for.
        QSignalSpy complete(pane_, &WebBrowser::DocumentComplete);
        pane_->Navigate(Address(StandinService::SongPath(9)));
        // The order the engine may take; it cannot be made to on cue.
        emit pane_->View()->page()->loadFinished(true);
        // Both halves are needed: a completion alone could be that of page 7, and the address
        // alone would not show that page 9 had finished.
        QTRY_VERIFY_WITH_TIMEOUT(complete.count() > 0 && pane_->LocationURL() == Address(StandinService::SongPath(9)),
                                 30000);
        // The completion raised by hand must not be passed on as one for page 9, or the count
        // would be 2.
        QCOMPARE(complete.count(), 1);
        QVERIFY(pane_->BodyText().contains(QStringLiteral("9")));
    }

    // Each row is a run of its own with a fresh pane. The casts to int match the column's type,
    // which Qt Test checks when a row is filled.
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
        // The snapshot must hold the tags themselves, not just the values between them. On failure
        // the whole snapshot is printed.
        QVERIFY2(text.contains(QStringLiteral("<mp3path>%1</mp3path>").arg(StandinService::Mp3PathFor(songId))),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("<mp3dl>%1</mp3dl>").arg(service_.HostPort())), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("<name>示例歌曲 %1</name>").arg(songId)));
    }

    // Completion does not promise a body: DocumentComplete still comes, HasBody() is false and
    // BodyText() is empty, so a caller has to ask.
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

        // Listening for a moment yields a free port, and closing it leaves an address that refuses
        // connections. The port is read before close(), since a closed server reports 0.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
        probe.close();
        QSignalSpy complete(pane_, &WebBrowser::DocumentComplete);
        pane_->Navigate(refused);
        QVERIFY(complete.wait(30000));
        QVERIFY2(pane_->BodyText().contains(QStringLiteral("无法访问此网站")), qPrintable(pane_->BodyText()));
        QVERIFY(pane_->BodyText().contains(QStringLiteral("拒绝了连接请求")));
        // Shown at the address that failed, as the pane's own page.
        QCOMPARE(pane_->LocationURL(), refused);
        // One completion only; waiting is the only way to see an absence.
        QVERIFY(!complete.wait(500));
        QCOMPARE(complete.count(), 1);
        test::SaveScreenshot(window_.get(), QStringLiteral("browser-error-page"));
    }

    // A network error Lumiqo does not name is told with its host and code,
    // each in its own place.
    void errorPageOfAnUnnamedErrorNamesHostAndCode()
    {
        const QString page = LoadFailedPage(QUrl(QStringLiteral("http://music.example/list")), -321);
        QVERIFY2(page.contains(QStringLiteral("music.example 的网页无法加载（错误代码 -321）。")), qPrintable(page));
    }

    // Each script puts the dialog's result into the title, which shows both that the page ran on
    // after the dialog and what it got back: 'yes' for an accepted confirm, and the suggested "晴天"
    // for a prompt accepted unchanged.
    void scriptDialogsSpeakChineseAndNameTheHost_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("title");  // the page's title once answered
        QTest::newRow("alert") << QStringLiteral("alert('你好'); document.title = 'answered';")
                               << QStringList{QStringLiteral("确定")} << QStringLiteral("answered");
        QTest::newRow("confirm") << QStringLiteral("document.title = confirm('继续吗？') ? 'yes' : 'no';")
                                 << QStringList{QStringLiteral("确定"), QStringLiteral("取消")}
                                 << QStringLiteral("yes");
        QTest::newRow("prompt") << QStringLiteral("document.title = prompt('歌名？', '晴天');")
                                << QStringList{QStringLiteral("确定"), QStringLiteral("取消")}
                                << QStringLiteral("晴天");
    }

    void scriptDialogsSpeakChineseAndNameTheHost()
    {
        QFETCH(QString, script);
        // The zero timeout gives the dialog a task of its own, so that it does not open in the
        // middle of parsing and hold the page up there. The path is set anew for each row.
        service_.SetPage(QStringLiteral("/manners/dialog"),
                         Html(QStringLiteral("<script>setTimeout(function () { %1 }, 0);</script>").arg(script)));
        QString seenTitle;
        QStringList seenButtons;
        // The dialog may open while Load() or the later title check is waiting. A timer finds and
        // answers it from whichever event loop is running then.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            // Not modal: the window it belongs to stays usable.
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
            QWidget* dialog = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() == QStringLiteral("PageDialog") && window->isVisible())
                    dialog = window;
            }
            // Only the first sighting counts. Without the title check, a later tick could add the
            // same buttons again and press Return twice.
            if (!dialog || !seenTitle.isEmpty())
                return;
            seenTitle = dialog->windowTitle();
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
                seenButtons << button->text();
            // Return takes the default button, which is what the expected titles rest on.
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        poll.start(20);
        Load(QStringLiteral("/manners/dialog"));
        QFETCH(QString, title);
        QTRY_COMPARE_WITH_TIMEOUT(Title(), title, 10000);
        QCOMPARE(seenTitle, QStringLiteral("127.0.0.1 显示"));
        QFETCH(QStringList, buttons);
        // findChildren gives no promise about the order in which buttons are shown, so both lists
        // are sorted. An extra or a missing button still fails the comparison.
        seenButtons.sort();
        buttons.sort();
        QCOMPARE(seenButtons, buttons);
    }

    // The scripts write the outcome into the title. The location script keeps a refusal apart from
    // other errors: a position that is merely unavailable gives "error 2" and does not pass for
    // "denied".
    void permissionRequestsAreRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("answer");
        QTest::newRow("notifications")
            << QStringLiteral("Notification.requestPermission().then(function (p) { document.title = p; });")
            << QStringLiteral("denied");
        QTest::newRow("location")
            << QStringLiteral(
                   "navigator.geolocation.getCurrentPosition(function () { document.title = 'granted'; },"
                   " function (e) { document.title = e.code === e.PERMISSION_DENIED ? 'denied' : 'error ' + e.code; "
                   "});")
            << QStringLiteral("denied");
        // Camera and microphone requests take the same way, but only on a
        // machine with such a device; without one the engine answers itself.
    }

    void permissionRequestsAreRefusedAtOnce()
    {
        QFETCH(QString, script);
        service_.SetPage(QStringLiteral("/manners/permission"),
                         Html(QStringLiteral("<script>%1</script>").arg(script)));
        Load(QStringLiteral("/manners/permission"));
        QFETCH(QString, answer);
        // Nothing here answers a question to the user, so a request left open would keep the title
        // at "-" until the time runs out.
        QTRY_COMPARE_WITH_TIMEOUT(Title(), answer, 5000);
    }

    void downloadsAreRefusedWithAChineseLine()
    {
        // The attachment header makes the engine treat the reply as a download, not as a page to
        // show.
        service_.SetPage(QStringLiteral("/manners/song.mp3"),
                         {200,
                          "application/octet-stream",
                          QByteArray(4096, 'x'),
                          {},
                          StandinService::Conduct::Answer,
                          {{"Content-Disposition", "attachment; filename=\"song.mp3\""}}});
        Load(StandinService::SongPath(3));
        QSignalSpy status(pane_, &WebBrowser::StatusTextChange);
        pane_->Navigate(Address(QStringLiteral("/manners/song.mp3")));
        // The aborted load may end before or after the engine hands the
        // download over; either way the refusal is told and "完成" follows it.
        const auto texts = [&status] {
            // The list is built afresh on each call, so every poll below sees the texts told so
            // far.
            QStringList said;
            for (const QList<QVariant>& change : status)
                said << change.first().toString();
            return said;
        };
        const QString refused = QStringLiteral("已拒绝下载“song.mp3”：Lumiqo 不保存任何文件");
        // contains() is asked first, so last() is not called on an empty list.
        QTRY_VERIFY2_WITH_TIMEOUT(texts().contains(refused) && texts().last() == QStringLiteral("完成"),
                                  qPrintable(texts().join(QLatin1Char('|'))), 10000);
        // The page shown stays as it was, and nothing was saved.
        QCOMPARE(pane_->LocationURL(), Address(StandinService::SongPath(3)));
        // The check is by name in the user's download folder, which must hold no song.mp3
        // beforehand.
        const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        QVERIFY(!downloads.exists(QStringLiteral("song.mp3")));
    }

    void menuOffersNeitherSaveNorSource()
    {
        Load(StandinService::SongPath(4));
        QVERIFY(test::WaitUntilPainted(pane_));
        // The view hands its input to an inner widget, its focus proxy; a click sent to the view
        // itself would not reach the page.
        QWidget* surface = pane_->View()->focusProxy();
        QVERIFY(surface);
        QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(40, 40));
        // The menu does not open within the click: the engine first has to find out what lies
        // under the pointer.
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QWebEnginePage* page = pane_->View()->page();
        const QList<QAction*> actions = menu->actions();
        // Entries are compared as the page's own action objects, so the result does not depend on
        // their texts. Finding Back and Reload below shows that this is the page's menu, which
        // gives the two absences their meaning.
        QVERIFY(!actions.contains(page->action(QWebEnginePage::SavePage)));
        QVERIFY(!actions.contains(page->action(QWebEnginePage::ViewSource)));
        QVERIFY(actions.contains(page->action(QWebEnginePage::Back)));
        QVERIFY(actions.contains(page->action(QWebEnginePage::Reload)));
        menu->close();
    }

    // A page kept for the next search has what its earlier pages left
    // collected as it is reset: the engine's scripts reach V8's collector.
    void resetPageReachesTheGarbageCollector()
    {
        Load(StandinService::SongPath(3));
        QSignalSpy reset(pane_, &WebBrowser::ResetDone);
        // Reset() only says whether the reset was begun; its outcome comes later as the argument
        // of ResetDone.
        QVERIFY(pane_->Reset());
        QVERIFY(reset.wait(30000));
        QCOMPARE(reset.constFirst().constFirst().toBool(), true);
        const QString collector = EngineGarbageCollector();
        QVERIFY(!collector.isEmpty());
        QVariant type;
        bool answered = false;
        // The script runs in the application's world, apart from the page's own scripts. A
        // separate flag marks the answer, because an empty result could not be told from one that
        // has not come yet.
        pane_->View()->page()->runJavaScript(QStringLiteral("typeof %1").arg(collector),
                                             QWebEngineScript::ApplicationWorld, [&](const QVariant& result) {
                                                 type = result;
                                                 answered = true;
                                             });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 30000);
        QCOMPARE(type.toString(), QStringLiteral("function"));
    }

    // A pane that takes a page made ahead of need starts its history with its
    // own first page: nothing before it to go back to.
    void historyStartsWithTheFirstPage()
    {
        // The pane made by init() goes first, so that the spare page is prepared with no pane
        // about and waits for the one made next.
        window_.reset();
        ModuleSparePage().Prepare();
        QTRY_VERIFY_WITH_TIMEOUT(ModuleSparePage().Waits(), 30000);
        init();
        QVERIFY(!ModuleSparePage().Waits());  // the new pane took it
        Load(QStringLiteral("/ws/NSearch?type=all&catalog=yueku2016&key=x"));
        QWebEnginePage* page = pane_->View()->page();
        // Whatever the page held while it was spare must not count as a step back; only the second
        // load below makes one.
        QVERIFY(!page->history()->canGoBack());
        QVERIFY(!page->action(QWebEnginePage::Back)->isEnabled());
        Load(StandinService::SongPath(9));
        QVERIFY(page->history()->canGoBack());
        // Going back is a navigation like any other and ends in a DocumentComplete of its own.
        QSignalSpy complete(pane_, &WebBrowser::DocumentComplete);
        page->triggerAction(QWebEnginePage::Back);
        QVERIFY(complete.wait(30000));
        QCOMPARE(pane_->LocationURL(), Address(QStringLiteral("/ws/NSearch?type=all&catalog=yueku2016&key=x")));
        QVERIFY(!page->history()->canGoBack());
    }

    void emptyAddressOpensNothing()
    {
        QSignalSpy status(pane_, &WebBrowser::StatusTextChange);
        pane_->Navigate2(QString());
        pane_->Navigate(QString());
        // Silence can only be waited out: the test passes when no status text comes within half a
        // second of either call.
        QVERIFY(!status.wait(500));
        QVERIFY(pane_->LocationURL().isEmpty());
    }

    void newWindowRequestCarriesTheLink()
    {
        QSignalSpy complete(pane_, &WebBrowser::DocumentComplete);
        pane_->Navigate(Address(QStringLiteral("/ws/NSearch?type=all&catalog=yueku2016&key=x")));
        QVERIFY(complete.wait(30000));
        QSignalSpy newWindow(pane_, &WebBrowser::NewWindow2);
        // The link is clicked by script in the loaded result list, which is why that page has to
        // be complete first.
        pane_->View()->page()->runJavaScript(
            QStringLiteral("document.getElementById('song-%1').click()").arg(StandinService::kSongNewWindow));
        QVERIFY(newWindow.wait(10000));
        // The second argument of NewWindow2 is the address the new window was meant to open.
        QCOMPARE(newWindow.first().at(1).toString(), Address(StandinService::SongPath(StandinService::kSongNewWindow)));
        // Nobody opened it, so no page of a second window exists.
        QCOMPARE(pane_->LocationURL(), Address(QStringLiteral("/ws/NSearch?type=all&catalog=yueku2016&key=x")));
    }

    void deletedInsideItsOwnCompletion()
    {
        QPointer<WebEngineBrowser> pane = pane_;
        // deleteLater() puts the deletion off until control is back in the event loop, so the pane
        // outlives the emission it is in. The QPointer turns null once it is gone, and the window
        // drops the deleted child, so cleanup() does not delete it again.
        connect(pane_, &WebBrowser::DocumentComplete, pane_, [pane] { pane->deleteLater(); });
        pane_->Navigate(Address(StandinService::SongPath(8)));
        QTRY_VERIFY_WITH_TIMEOUT(pane.isNull(), 30000);
    }

    void destroyedWhileItsReplyIsPending()
    {
        // The delay holds the reply back so that the pane can be deleted while its request is
        // still open.
        service_.SetPlayerDelay(800);
        bool touched = false;
        connect(pane_, &WebBrowser::DocumentComplete, this, [&touched] { touched = true; });
        pane_->Navigate(ReplyAddress(StandinService::kSlowReply));
        // Deleting before the request has reached the service would test nothing. The list is
        // checked for being empty before last() is called on it.
        QTRY_VERIFY_WITH_TIMEOUT(
            !service_.Requests().isEmpty() && service_.Requests().last().contains(QStringLiteral("MUSIC_1006")), 30000);
        // Made before the pane is deleted, so the end of the request cannot slip by unseen.
        QSignalSpy ended(&service_, &StandinService::RequestEnded);
        delete pane_;
        pane_ = nullptr;
        // Nothing may arrive: the request is given up with the pane, never
        // answered.
        QVERIFY(ended.wait(30000));
        QCOMPARE(ended.first().at(0).toString(), StandinService::PlayerPath(StandinService::kSlowReply));
        // False tells that the request ended without being answered.
        QCOMPARE(ended.first().at(1).toBool(), false);
        QVERIFY(!touched);
        // The service is shared, so the delay is taken back for the tests that follow.
        service_.SetPlayerDelay(0);
    }
};

LUMIQO_ENGINE_TEST_MAIN(WebBrowserTest)
#include "WebBrowserTest.moc"
