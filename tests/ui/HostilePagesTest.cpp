// Pages of the service that turn against the user: script dialogs in a loop,
// a page that stops answering, windows of the page's own making. The
// selection window's close box always works, the list can always be had
// back, and nothing crashes.
#include "app/SharedState.h"
#include "platform/WebBrowser.h"
#include "platform/browser/WebEngineBrowser.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RoadTest.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

#include <QtGui/qguiapplication_platform.h>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <xcb/xcb.h>

#include <csignal>
#include <functional>

using namespace lumiqo;
using namespace lumiqo::test;

namespace {

// Long enough for a hang to be noticed and the page loaded again.
constexpr int kRecoveryTimeout = 30000;

QWebEnginePage* PageOf(WebBrowser* pane) { return static_cast<WebEngineBrowser*>(pane)->View()->page(); }

// The script dialog a page shows, or nullptr.
QWidget* ShownPageDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("PageDialog") && window->isVisible())
            return window;
    }
    return nullptr;
}

QCheckBox* SilenceBoxOf(QWidget* dialog) { return dialog->findChild<QCheckBox*>(QStringLiteral("PageDialogSilence")); }

// Presses a window's close box as the window manager does: a WM_DELETE_WINDOW
// message through the X server, which Qt drops for a window blocked by a
// modal one.
void PressCloseBox(QWidget* window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(x11);
    xcb_connection_t* connection = x11->connection();
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// While it lives, calls `onDialog` once for each page dialog shown, from
// inside the dialog's own loop.
class DialogWatcher : public QObject {
public:
    explicit DialogWatcher(std::function<void(QWidget*)> onDialog) : onDialog_(std::move(onDialog))
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* dialog = ShownPageDialog();
            if (!dialog || dialog == last_)
                return;
            last_ = dialog;
            ++seen_;
            // A page dialog never blocks the window it belongs to.
            blocking_ = blocking_ || QApplication::activeModalWidget() != nullptr;
            onDialog_(dialog);
        });
        timer_.start(20);
    }

    int Seen() const { return seen_; }
    bool Blocking() const { return blocking_; }

private:
    std::function<void(QWidget*)> onDialog_;
    QTimer timer_;
    QPointer<QWidget> last_;
    int seen_ = 0;
    bool blocking_ = false;
};

// Whether a selection window has come on screen while it lives. A page's
// dialog may close the window within the same pass of the event loop that
// showed it, before a poll could find it; its exposure is seen as it comes.
class SelectionShownWatch : public QObject {
public:
    SelectionShownWatch() { qApp->installEventFilter(this); }
    ~SelectionShownWatch() override { qApp->removeEventFilter(this); }

    bool Shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && !shown_) {
            auto* window = qobject_cast<QWindow*>(watched);
            const Form2* form2 = SelectionWindow();
            shown_ = window && form2 && form2->windowHandle() == window && window->isExposed();
        }
        return false;
    }

private:
    bool shown_ = false;
};

QString DialogCall(const QString& kind)
{
    if (kind == QStringLiteral("confirm"))
        return QStringLiteral("confirm('继续吗？')");
    if (kind == QStringLiteral("prompt"))
        return QStringLiteral("prompt('歌名？', '晴天')");
    return QStringLiteral("alert('又一个对话框')");
}

}  // namespace

class HostilePagesTest : public RoadTest {
    Q_OBJECT

private:
    // Presses "确定" without waiting for the list: its page may never let
    // itself be read, and its dialog may close the window at once.
    void StartSearch(const QString& name)
    {
        const SelectionShownWatch shown;
        MainWindow()->Text1->setText(name);
        QTest::mouseClick(MainWindow()->Command1, Qt::LeftButton);
        // The search goes ahead at once, or as soon as it is ready.
        QTRY_VERIFY_WITH_TIMEOUT(shown.Shown(), kLoadTimeout);
    }

    void ExpectTheMainWindowBack(const QPointer<Form2>& form2)
    {
        QTRY_VERIFY(MainWindow()->isVisible());
        QVERIFY(!forms::Form2().IsLoaded());
        QTRY_VERIFY(Unloaded(form2));
        QTRY_VERIFY(!ShownPageDialog());
    }

    void ExpectTheListBack(WebBrowser* pane, QSignalSpy& complete)
    {
        QTRY_VERIFY_WITH_TIMEOUT(complete.count() > 0 && pane->BodyText().contains(QStringLiteral("搜索结果")),
                                 kRecoveryTimeout);
        QCOMPARE(pane->LocationURL(), shared::SearchUrl);
        QTRY_COMPARE(SelectionWindow()->windowTitle(), QStringLiteral("请选择歌曲"));
    }

    // The list's script: 50 dialogs of the kind in a row, begun after the
    // delay, then "done" in the page's title; first a picture that never
    // comes, when the list is to stay loading.
    void SetDialogLoop(const QString& kind, bool stillLoading, int delayMs = 0)
    {
        const QString loading = stillLoading ? QStringLiteral(
                                                   "var picture = document.createElement('img');"
                                                   "picture.src = '/stalled.png';"
                                                   "document.body.appendChild(picture);")
                                             : QString();
        if (stillLoading)
            service_.SetPage(QStringLiteral("/stalled.png"),
                             {200, "image/png", {}, {}, StandinService::Conduct::Stall});
        service_.SetListScript(
            loading +
            QStringLiteral("setTimeout(function () { for (var i = 0; i < 50; ++i) %1; document.title = 'done'; }, %2);")
                .arg(DialogCall(kind))
                .arg(delayMs));
    }

    // Answers each page dialog with Escape, its check box to silence the
    // page checked where offered, and records whether it was; once
    // `answering` is false, presses the selection window's close box instead.
    static std::function<void(QWidget*)> SilencingAnswers(QList<bool>& offered, const bool& answering)
    {
        return [&offered, &answering](QWidget* dialog) {
            QCheckBox* silence = SilenceBoxOf(dialog);
            offered << (silence && silence->isVisible());
            if (!answering) {
                PressCloseBox(SelectionWindow());
                return;
            }
            if (silence) {
                QCOMPARE(silence->text(), QStringLiteral("阻止此网页创建更多对话框"));
                silence->setChecked(true);
            }
            QTest::keyClick(dialog, Qt::Key_Escape);
        };
    }

    static void dialogKinds()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"alert", "confirm", "prompt"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

private slots:
    void initTestCase() { StartAtTheMainWindow(); }

    void cleanup()
    {
        service_.SetListScript(QString());
        service_.SetSearchDelay(0);
        service_.RemovePage(QStringLiteral("/stalled.png"));
        CloseSelection();
        QTRY_VERIFY(MainWindow()->isVisible());
        QTRY_VERIFY(!ShownPageDialog());
    }

    void dialogLoopEndsWithTheCloseBox_data() { dialogKinds(); }

    // Each dialog dismissed brings the next; the close box ends them all.
    void dialogLoopEndsWithTheCloseBox()
    {
        QFETCH(QString, kind);
        service_.SetListScript(QStringLiteral("setTimeout(function () { for (;;) %1; }, 0);").arg(DialogCall(kind)));
        QPointer<Form2> form2;
        int dismissed = 0;
        bool contentsDisabled = true;
        bool closeBoxPressed = false;
        DialogWatcher watcher([&](QWidget* dialog) {
            if (closeBoxPressed)
                return;
            if (!form2)
                form2 = SelectionWindow();
            // Nothing in the window behind is pressed while the page waits.
            contentsDisabled = contentsDisabled && !form2->Command2->isEnabled() && !form2->wb1->isEnabled();
            if (++dismissed < 3) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            closeBoxPressed = true;
            PressCloseBox(form2);
        });
        StartSearch(QStringLiteral("晴天"));
        QTRY_VERIFY_WITH_TIMEOUT(closeBoxPressed, kLoadTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(MainWindow()->isVisible(), 1000);
        ExpectTheMainWindowBack(form2);
        QCOMPARE(watcher.Seen(), 3);
        QVERIFY(contentsDisabled);
        QVERIFY(!watcher.Blocking());
    }

    void dialogLoopIsSilenced_data()
    {
        QTest::addColumn<QString>("kind");
        // The list still loading (a picture that never comes) when the user
        // goes back to it: the engine tells no new start of loading then.
        QTest::addColumn<bool>("stillLoading");
        for (const char* kind : {"alert", "confirm", "prompt"})
            QTest::newRow(kind) << QString::fromLatin1(kind) << false;
        QTest::newRow("alert, list still loading") << QStringLiteral("alert") << true;
    }

    // From the second dialog in a row on, the page can be silenced until it
    // navigates again.
    void dialogLoopIsSilenced()
    {
        QFETCH(QString, kind);
        QFETCH(bool, stillLoading);
        SetDialogLoop(kind, stillLoading);
        QList<bool> offered;
        bool answering = true;
        DialogWatcher watcher(SilencingAnswers(offered, answering));
        StartSearch(QStringLiteral("晴天"));
        Form2* form2 = SelectionWindow();
        QTRY_COMPARE_WITH_TIMEOUT(PageOf(form2->wb1)->title(), QStringLiteral("done"), kLoadTimeout);
        QCOMPARE(offered, (QList<bool>{false, true}));
        QVERIFY(!watcher.Blocking());
        // Loaded again, the page may show a dialog again, and is not offered
        // the check box at once; the close box ends that one.
        answering = false;
        if (stillLoading)
            QVERIFY(PageOf(form2->wb1)->isLoading());
        QPointer<Form2> closing = form2;
        QTest::mouseClick(form2->Command2, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(watcher.Seen(), 3, kLoadTimeout);
        QCOMPARE(offered.last(), false);
        ExpectTheMainWindowBack(closing);
    }

    void silencedPageDies_data()
    {
        // The list still loading (a picture that never comes) when its
        // renderer dies.
        QTest::addColumn<bool>("stillLoading");
        // Silenced while the pane's own navigation is on its way (the list
        // asked for again, and slow to come), which the renderer's death
        // interrupts: the engine tells no new start of loading for the page
        // then loaded in its place.
        QTest::addColumn<bool>("navigating");
        QTest::newRow("loaded") << false << false;
        QTest::newRow("still loading") << true << false;
        QTest::newRow("silenced during a navigation") << false << true;
    }

    // A silenced page whose renderer dies is loaded again as a new page: it
    // may show dialogs again, and is not offered the check box at once.
    void silencedPageDies()
    {
        QFETCH(bool, stillLoading);
        QFETCH(bool, navigating);
        // While the dialogs come, the engine tells nothing of a navigation
        // asked for: they wait until it has told its start.
        SetDialogLoop(QStringLiteral("alert"), stillLoading, navigating ? 3000 : 0);
        QList<bool> offered;
        bool answering = true;
        DialogWatcher watcher(SilencingAnswers(offered, answering));
        StartSearch(QStringLiteral("晴天"));
        Form2* form2 = SelectionWindow();
        QWebEnginePage* page = PageOf(form2->wb1);
        if (navigating) {
            QTRY_VERIFY_WITH_TIMEOUT(form2->wb1->LocationURL() == shared::SearchUrl && !page->isLoading(),
                                     kLoadTimeout);
            QSignalSpy started(page, &QWebEnginePage::loadStarted);
            service_.SetSearchDelay(15000);
            form2->wb1->Navigate(shared::SearchUrl);
            QVERIFY(started.wait(kLoadTimeout));
            QVERIFY(offered.isEmpty());
        }
        QTRY_COMPARE_WITH_TIMEOUT(page->title(), QStringLiteral("done"), kLoadTimeout);
        // Silenced from the second dialog on.
        QCOMPARE(offered, (QList<bool>{false, true}));
        if (stillLoading || navigating)
            QVERIFY(page->isLoading());
        answering = false;
        service_.SetSearchDelay(0);
        QPointer<Form2> closing = form2;
        QSignalSpy deaths(page, &QWebEnginePage::renderProcessTerminated);
        QCOMPARE(::kill(pid_t(page->renderProcessPid()), SIGKILL), 0);
        QTRY_COMPARE_WITH_TIMEOUT(deaths.count(), 1, kLoadTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(watcher.Seen(), 3, kRecoveryTimeout);
        QCOMPARE(offered.last(), false);
        ExpectTheMainWindowBack(closing);
    }

    void closedUnderAPageDialog_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("destroyed");  // the window torn down at once, inside the dialog's loop
        for (const char* kind : {"alert", "confirm", "prompt"}) {
            QTest::addRow("%s, closed", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, destroyed", kind) << QString::fromLatin1(kind) << true;
        }
    }

    void closedUnderAPageDialog()
    {
        QFETCH(QString, kind);
        QFETCH(bool, destroyed);
        service_.SetListScript(
            QStringLiteral("setTimeout(function () { %1; document.title = 'answered'; }, 0);").arg(DialogCall(kind)));
        QPointer<Form2> form2;
        DialogWatcher watcher([&](QWidget*) {
            form2 = SelectionWindow();
            form2->close();
            if (destroyed)
                delete form2.data();
        });
        StartSearch(QStringLiteral("晴天"));
        QTRY_COMPARE_WITH_TIMEOUT(watcher.Seen(), 1, kLoadTimeout);
        ExpectTheMainWindowBack(form2);
        // The next search is none the worse.
        service_.SetListScript(QString());
        Search(QStringLiteral("晴天"));
    }

    void rendererKilledUnderAPageDialog_data()
    {
        QTest::addColumn<bool>("answered");  // the dialog answered after, else the window closed
        QTest::newRow("dialog answered") << true;
        QTest::newRow("window closed") << false;
    }

    // The renderer dies while its page's dialog is open. The engine notices
    // once the dialog has returned: answered, the page is loaded again (and
    // shows its dialog again); the close box works either way.
    void rendererKilledUnderAPageDialog()
    {
        QFETCH(bool, answered);
        service_.SetListScript(QStringLiteral("setTimeout(function () { alert('你好'); }, 0);"));
        QPointer<Form2> form2;
        DialogWatcher watcher([&](QWidget* dialog) {
            form2 = SelectionWindow();
            if (watcher.Seen() == 1) {
                QCOMPARE(::kill(pid_t(PageOf(form2->wb1)->renderProcessPid()), SIGKILL), 0);
                if (answered) {
                    QTest::keyClick(dialog, Qt::Key_Escape);
                    return;
                }
            }
            PressCloseBox(form2);
        });
        StartSearch(QStringLiteral("晴天"));
        QTRY_COMPARE_WITH_TIMEOUT(watcher.Seen(), answered ? 2 : 1, kLoadTimeout);
        ExpectTheMainWindowBack(form2);
    }

    // A list that stops answering once loaded is ended and loaded again; when
    // it stops again soon after, the pane says so, and "返回列表重新选择"
    // brings a list back. Also when the list is slow to come: its reload and
    // its second hang then take longer than the pane waits for a second death.
    void hungListIsReloadedThenTold_data()
    {
        QTest::addColumn<int>("listDelayMs");
        QTest::newRow("quick list") << 0;
        QTest::newRow("slow list") << 6000;
    }

    void hungListIsReloadedThenTold()
    {
        QFETCH(int, listDelayMs);
        service_.SetSearchDelay(listDelayMs);
        service_.SetListScript(
            QStringLiteral("addEventListener('load', function () { setTimeout(function () { for (;;) {} }, 500); });"));
        // Watched from the window's showing on: in a slow build the list may
        // hang before it could be read.
        StartSearch(QStringLiteral("晴天"));
        Form2* form2 = SelectionWindow();
        QVERIFY(form2);
        QSignalSpy deaths(PageOf(form2->wb1), &QWebEnginePage::renderProcessTerminated);
        QSignalSpy complete(form2->wb1, &WebBrowser::DocumentComplete);
        QTRY_COMPARE_WITH_TIMEOUT(deaths.count(), 1, kRecoveryTimeout);
        // Loaded again by itself, the list can be read before it hangs again.
        QTRY_VERIFY_WITH_TIMEOUT(complete.count() > 0, kLoadTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(deaths.count(), 2, kRecoveryTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(form2->wb1->BodyText().contains(QStringLiteral("网页无法显示")), kLoadTimeout);
        QCOMPARE(form2->wb1->LocationURL(), shared::SearchUrl);

        service_.SetListScript(QString());
        service_.SetSearchDelay(0);
        complete.clear();
        QTest::mouseClick(form2->Command2, Qt::LeftButton);
        ExpectTheListBack(form2->wb1, complete);
        QCOMPARE(deaths.count(), 2);
    }

    void backToTheListFromAStuckPage_data()
    {
        QTest::addColumn<bool>("stopped");  // the renderer stopped by a signal, else busy in a script
        QTest::newRow("busy script") << false;
        QTest::newRow("stopped renderer") << true;
    }

    // The page stops answering on a song's page: "返回列表重新选择" brings
    // the list back all the same.
    void backToTheListFromAStuckPage()
    {
        QFETCH(bool, stopped);
        Search(QStringLiteral("晴天"));
        OpenLink(QStringLiteral("song-%1").arg(StandinService::kSong), StandinService::SongPath(StandinService::kSong));
        Form2* form2 = SelectionWindow();
        QWebEnginePage* page = PageOf(form2->wb1);
        QSignalSpy deaths(page, &QWebEnginePage::renderProcessTerminated);
        if (stopped) {
            QCOMPARE(::kill(pid_t(page->renderProcessPid()), SIGSTOP), 0);
        } else {
            bool started = false;
            page->runJavaScript(QStringLiteral("setTimeout(function () { for (;;) {} }, 0); true"),
                                [&started](const QVariant&) { started = true; });
            QTRY_VERIFY(started);
        }
        QSignalSpy complete(form2->wb1, &WebBrowser::DocumentComplete);
        QTest::mouseClick(form2->Command2, Qt::LeftButton);
        ExpectTheListBack(form2->wb1, complete);
        QCOMPARE(deaths.count(), 1);
        QVERIFY(!form2->Command1->isEnabled());
    }

    void dataPagesAreRefused_data()
    {
        QTest::addColumn<QString>("attempt");
        QTest::addColumn<bool>("asksForAWindow");
        const QString page = QStringLiteral("'data:text/html,<title>yinyue 123</title>/yinyue/123 yinyue 123'");
        QTest::newRow("data: popup") << QStringLiteral("window.open(%1);").arg(page) << true;
        QTest::newRow("data: in the same window") << QStringLiteral("location.href = %1;").arg(page) << false;
    }

    // A page of the page's own making (a data: address) never takes the
    // pane, and "选择完毕" stays off.
    void dataPagesAreRefused()
    {
        QFETCH(QString, attempt);
        QFETCH(bool, asksForAWindow);
        service_.SetListScript(QStringLiteral("addEventListener('load', function () { setTimeout(function () {"
                                              " try { %1 } catch (e) {}"
                                              " setTimeout(function () { document.title = 'still here'; }, 1500);"
                                              " }, 300); });")
                                   .arg(attempt));
        Search(QStringLiteral("晴天"));
        Form2* form2 = SelectionWindow();
        QSignalSpy windows(form2->wb1, &WebBrowser::NewWindow2);
        QTRY_COMPARE_WITH_TIMEOUT(PageOf(form2->wb1)->title(), QStringLiteral("still here"), kLoadTimeout);
        QTRY_COMPARE(windows.count(), asksForAWindow ? 1 : 0);
        QCOMPARE(form2->wb1->LocationURL(), shared::SearchUrl);
        QVERIFY(!form2->Command1->isEnabled());
        QCOMPARE(form2->windowTitle(), QStringLiteral("请选择歌曲"));
    }
};

LUMIQO_ENGINE_TEST_MAIN(HostilePagesTest)
#include "HostilePagesTest.moc"
