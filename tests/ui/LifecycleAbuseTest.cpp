// Users who do not wait: windows closed in the middle of things, buttons
// pressed again and again, a message box left open. No crash, no window left
// behind, and no handler runs on a window that has gone.
#include "app/SharedState.h"
#include "platform/BrowserEngine.h"
#include "platform/WebBrowser.h"
#include "platform/browser/ServicePage.h"
#include "platform/browser/SparePage.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RoadTest.h"
#include "tests/support/WindowSystemEvents.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>

using namespace lumiqo;
using namespace lumiqo::test;

namespace {

int VisibleTopLevels()
{
    int visible = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        visible += window->isVisible();
    return visible;
}

// While it lives, calls `onBox` with each message box that is shown, from
// inside the box's own event loop.
class BoxWatcher : public QObject {
public:
    explicit BoxWatcher(std::function<void(QMessageBox*)> onBox) : onBox_(std::move(onBox))
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isVisible())
                onBox_(box);
        });
        timer_.start(20);
    }

private:
    std::function<void(QMessageBox*)> onBox_;
    QTimer timer_;
};

// Nothing of the next search is ready: the window built ahead is used up,
// the spare page dropped.
void DropReadiness()
{
    // The window kept or built ahead is destroyed; its page with it. The last
    // search's window, closed a moment ago, is torn down only after a delay
    // (later on a busy machine), and kept then if none is prepared: it is
    // waited for, so that none comes after. Before any search there is none.
    const auto onlyThePrepared = [] {
        Form* prepared = WindowRegistry::Peek(FormClass::Form2).PreparedWindow();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<Form2*>(window) && window != prepared)
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(onlyThePrepared(), kLoadTimeout);
    delete WindowRegistry::Peek(FormClass::Form2).PreparedWindow();
    delete ModuleSparePage().Take();
    QVERIFY(!forms::Form2().IsPrepared());
    QVERIFY(!ModuleSparePage().Waits());
}

int ListRequests(const StandinService& service)
{
    return int(service.Requests().filter(QStringLiteral("/ws/NSearch")).size());
}

}  // namespace

class LifecycleAbuseTest : public RoadTest {
    Q_OBJECT

private slots:
    void initTestCase() { StartAtTheMainWindow(); }

    // A test that failed half-way may have left the main window closed: the
    // next starts from it shown all the same, and fails, if at all, alone.
    void init()
    {
        if (!MainWindow()->isVisible()) {
            forms::Form1().Show();
            QVERIFY(QTest::qWaitForWindowExposed(MainWindow()));
        }
    }

    void cleanup()
    {
        service_.SetSearchDelay(0);
        service_.SetPlayerDelay(0);
        CloseSelection();
        QVERIFY(MainWindow()->isVisible());
    }

    // The message box of a listening page waits for the user; the engine does
    // not: the list is asked for again while the box is still open.
    void engineWorksUnderTheListeningPageMessage()
    {
        Search(QStringLiteral("晴天"));
        const int before = ListRequests(service_);
        bool requestedUnderTheBox = false;
        int answered = 0;
        QElapsedTimer shown;
        BoxWatcher watcher([&](QMessageBox* box) {
            if (!shown.isValid())
                shown.start();
            requestedUnderTheBox = ListRequests(service_) > before;
            if (requestedUnderTheBox || shown.elapsed() > 10000) {
                ++answered;
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            }
        });
        QVERIFY(ClickElement(SelectionWindow()->wb1, QStringLiteral("listen-%1").arg(StandinService::kSong)));
        QTRY_COMPARE_WITH_TIMEOUT(answered, 1, kLoadTimeout);
        QVERIFY(requestedUnderTheBox);
        QTRY_COMPARE_WITH_TIMEOUT(SelectionWindow()->wb1->LocationURL(), shared::SearchUrl, kLoadTimeout);
    }

    void closedUnderTheMessageBox()
    {
        Search(QStringLiteral("晴天"));
        QPointer<Form2> form2 = SelectionWindow();
        int boxes = 0;
        BoxWatcher watcher([&](QMessageBox* box) {
            ++boxes;
            if (form2)
                form2->close();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(form2->Command1, Qt::LeftButton);  // disabled: nothing
        QVERIFY(ClickElement(form2->wb1, QStringLiteral("listen-%1").arg(StandinService::kSong)));
        QTRY_COMPARE_WITH_TIMEOUT(boxes, 1, kLoadTimeout);
        QTRY_VERIFY(Unloaded(form2));
        QVERIFY(!forms::Form2().IsLoaded());
        QVERIFY(MainWindow()->isVisible());
        QCOMPARE(VisibleTopLevels(), 1);
    }

    // The reply arrives while the listening page's message is open: the
    // selection window unloads beneath the box, and the box, which belongs to
    // no window, is answered afterwards.
    void replyAcceptedUnderTheListeningPageMessage()
    {
        MainWindow()->Text2->clear();
        // Long enough for the box to open first, in a slow (sanitized) build too.
        service_.SetPlayerDelay(8000);
        Search(QStringLiteral("晴天"));
        OpenLink(QStringLiteral("song-%1").arg(StandinService::kSong), StandinService::SongPath(StandinService::kSong));
        QPointer<Form2> form2 = SelectionWindow();
        QTRY_VERIFY(form2->Command1->isEnabled());
        QTest::mouseClick(form2->Command1, Qt::LeftButton);
        QTest::mouseClick(form2->Command2, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(form2->wb1->LocationURL(), shared::SearchUrl, kLoadTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(form2->windowTitle(), QStringLiteral("请选择歌曲"), kLoadTimeout);
        bool unloadedUnderTheBox = false;
        int answered = 0;
        BoxWatcher watcher([&](QMessageBox* box) {
            if (forms::Form2().IsLoaded())
                return;
            unloadedUnderTheBox = true;
            ++answered;
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        QVERIFY(ClickElement(form2->wb1, QStringLiteral("listen-%1").arg(StandinService::kSong)));
        QTRY_COMPARE_WITH_TIMEOUT(answered, 1, kLoadTimeout);
        QVERIFY(unloadedUnderTheBox);
        QTRY_VERIFY(Unloaded(form2));
        QVERIFY(MainWindow()->isVisible());
        QCOMPARE(MainWindow()->Text2->text(), Link(StandinService::kSong));
        QCOMPARE(VisibleTopLevels(), 1);
    }

    // Each of the main window's boxes, with the window closed while it is
    // open: the window goes once the box is answered, and nothing is freed
    // twice.
    void mainWindowClosedUnderItsBoxes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("link");
        QTest::newRow("empty name") << QStringLiteral("Command1") << QString() << QString();
        QTest::newRow("clear") << QStringLiteral("Command2") << QString() << QStringLiteral("x.mp3");
        QTest::newRow("copy refused") << QStringLiteral("Command3") << QString() << QStringLiteral("x.wma");
        QTest::newRow("copied") << QStringLiteral("Command3") << QString() << QStringLiteral("http://h/resource/x.mp3");
    }

    void mainWindowClosedUnderItsBoxes()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, link);
        QPointer<Form1> form1 = MainWindow();
        form1->Text1->setText(name);
        form1->Text2->setText(link);
        int boxes = 0;
        BoxWatcher watcher([&](QMessageBox* box) {
            ++boxes;
            if (form1)
                form1->close();
            const auto answer = box->button(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No;
            QTest::mouseClick(box->button(answer), Qt::LeftButton);
        });
        QTest::mouseClick(form1->findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(boxes, 1);
        QTRY_VERIFY(form1.isNull());
        QCOMPARE(VisibleTopLevels(), 0);
        forms::Form1().Show();
        QVERIFY(QTest::qWaitForWindowExposed(MainWindow()));
    }

    void closedWhileTheListLoads()
    {
        service_.SetSearchDelay(1500);
        // Earlier searches may have asked for the same list.
        const QString list = QStringLiteral("key=%E6%99%B4%E5%A4%A9");
        const qsizetype asked = service_.Requests().filter(list).size();
        const qsizetype ended = service_.Ended().filter(list).size();
        MainWindow()->Text1->setText(QStringLiteral("晴天"));
        QTest::mouseClick(MainWindow()->Command1, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(SelectionWindow(), kLoadTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(service_.Requests().filter(list).size() > asked, kLoadTimeout);
        QPointer<Form2> form2 = SelectionWindow();
        QVERIFY(form2);
        form2->close();
        QTRY_VERIFY(Unloaded(form2));
        // The list's request is over (given up as the window went, or
        // answered) and the window is done with: a list that still came has
        // been and gone. It must have reached nothing.
        QTRY_VERIFY_WITH_TIMEOUT(service_.Ended().filter(list).size() > ended && Retired(form2), kLoadTimeout);
        QVERIFY(MainWindow()->isVisible());
        QCOMPARE(VisibleTopLevels(), 1);
        QCOMPARE_NE(forms::Form2().State(), FormState::Loaded);
    }

    void closedAgainAndAgainWhileLoading()
    {
        for (int i = 0; i < 10; ++i) {
            MainWindow()->Text1->setText(QStringLiteral("晴天 %1").arg(i));
            QTest::mouseClick(MainWindow()->Command1, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(SelectionWindow(), kLoadTimeout);
            SelectionWindow()->close();
            QVERIFY(MainWindow()->isVisible());
        }
        QCOMPARE(VisibleTopLevels(), 1);
        Search(QStringLiteral("晴天"));
        Choose(StandinService::kSong);
        QTRY_COMPARE(MainWindow()->Text2->text(), Link(StandinService::kSong));
    }

    void searchPressedManyTimes()
    {
        Form1* form1 = MainWindow();
        form1->Text1->setText(QStringLiteral("晴天"));
        for (int i = 0; i < 20; ++i)
            QTest::mouseClick(form1->Command1, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(SelectionWindow(), kLoadTimeout);
        QPointer<Form2> form2 = SelectionWindow();
        QTRY_COMPARE_WITH_TIMEOUT(form2->windowTitle(), QStringLiteral("请选择歌曲"), kLoadTimeout);
        QCOMPARE(form2->wb1->LocationURL(), shared::SearchUrl);
        QCOMPARE(VisibleTopLevels(), 1);
        QVERIFY(!form1->isVisible());
    }

    void choosePressedManyTimes()
    {
        MainWindow()->Text2->clear();
        service_.SetPlayerDelay(300);
        Search(QStringLiteral("晴天"));
        OpenLink(QStringLiteral("song-%1").arg(StandinService::kSong), StandinService::SongPath(StandinService::kSong));
        QPointer<Form2> form2 = SelectionWindow();
        QTRY_VERIFY(form2->Command1->isEnabled());
        for (int i = 0; i < 20 && form2; ++i)
            QTest::mouseClick(form2->Command1, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Unloaded(form2), kLoadTimeout);
        QVERIFY(MainWindow()->isVisible());
        QCOMPARE(MainWindow()->Text2->text(), Link(StandinService::kSong));
        QCOMPARE(VisibleTopLevels(), 1);
    }

    // "确定" pressed before the search is ready: the main window stays on
    // screen under a busy cursor while the search waits, and goes on taking
    // the user's input; the search goes ahead with the name at the press.
    // A second press is ignored.
    void pendingSearchUsesTheNameAtThePress()
    {
        DropReadiness();
        Form1* form1 = MainWindow();
        form1->Text1->clear();
        QTest::keyClicks(form1->Text1, QStringLiteral("abc"));
        QTest::keyClick(form1->Text1, Qt::Key_Return);
        QVERIFY(form1->isVisible());
        QVERIFY(!forms::Form2().IsLoaded());
        // Busy over the main window alone: the help window is not at work.
        QCOMPARE(form1->cursor().shape(), Qt::BusyCursor);
        QCOMPARE(form1->Command1->cursor().shape(), Qt::BusyCursor);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QTest::keyClicks(form1->Text1, QStringLiteral("d"));
        QTest::keyClick(form1->Text1, Qt::Key_Return);
        QTest::mouseClick(form1->Command1, Qt::LeftButton);
        QCOMPARE(form1->Text1->text(), QStringLiteral("abcd"));
        QTRY_VERIFY_WITH_TIMEOUT(forms::Form2().IsLoaded(), kLoadTimeout);
        QVERIFY(!form1->isVisible());
        QCOMPARE_NE(form1->cursor().shape(), Qt::BusyCursor);
        QTRY_COMPARE_WITH_TIMEOUT(SelectionWindow()->windowTitle(), QStringLiteral("请选择歌曲"), kLoadTimeout);
        QCOMPARE(service_.LastKey(), QStringLiteral("abc"));
        QCOMPARE(service_.Requests().filter(QStringLiteral("key=abc")).size(), 1);
        // Nothing typed reaches the hidden window.
        QCOMPARE(form1->Text1->text(), QStringLiteral("abcd"));
    }

    // The close box while the search waits: the search is cancelled and the
    // close does what it always does; no selection window is ever shown.
    void closedWhileTheSearchWaits()
    {
        // The engine has started, so that a spare page comes after the close.
        Search(QStringLiteral("晴天"));
        CloseSelection();
        QTRY_VERIFY(MainWindow()->isVisible());
        DropReadiness();
        // The engine tells that a spare page is ready (or that one came and
        // a window was built on it at once).
        BrowserEngine engine(nullptr);
        bool toldOfThePage = false;
        QObject::connect(&engine, &BrowserEngine::SparePageReady, &engine, [&toldOfThePage] {
            toldOfThePage = toldOfThePage || ModuleSparePage().Waits() || forms::Form2().State() >= FormState::Prepared;
        });
        QPointer<Form1> form1 = MainWindow();
        form1->Text1->setText(QStringLiteral("晴天"));
        QTest::mouseClick(form1->Command1, Qt::LeftButton);
        QVERIFY(form1->isVisible());
        form1->close();
        QCOMPARE_NE(form1->cursor().shape(), Qt::BusyCursor);
        QVERIFY(!forms::Form1().IsLoaded());
        QTRY_VERIFY(form1.isNull());
        // Whatever gets ready now reaches no window: a search still waiting
        // would have built its window as the engine told of the page.
        QTRY_VERIFY_WITH_TIMEOUT(toldOfThePage, kLoadTimeout);
        QVERIFY(!forms::Form2().IsPrepared());
        QVERIFY(!forms::Form2().IsLoaded());
        QCOMPARE(VisibleTopLevels(), 0);

        forms::Form1().Show();
        QVERIFY(QTest::qWaitForWindowExposed(MainWindow()));
        Search(QStringLiteral("晴天"));
        QCOMPARE(SelectionWindow()->wb1->LocationURL(), shared::SearchUrl);
    }

    // Minimised by the user while the search waits: it still goes ahead.
    void minimisedWhileTheSearchWaits()
    {
        DropReadiness();
        Form1* form1 = MainWindow();
        form1->Text1->setText(QStringLiteral("晴天"));
        QTest::mouseClick(form1->Command1, Qt::LeftButton);
        QVERIFY(!forms::Form2().IsLoaded());
        test::SendWindowState(form1->windowHandle(), Qt::WindowMinimized);
        QVERIFY(form1->isMinimized());
        QTRY_VERIFY_WITH_TIMEOUT(forms::Form2().IsLoaded(), kLoadTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(SelectionWindow()->windowTitle(), QStringLiteral("请选择歌曲"), kLoadTimeout);
        QCOMPARE(service_.LastKey(), QStringLiteral("晴天"));
        CloseSelection();
        QTRY_VERIFY(MainWindow()->isVisible());
        MainWindow()->showNormal();
    }

    // A box the user opens while the search waits stands over the main
    // window, which stays until the box is answered; the search then goes on.
    void clearPressedWhileTheSearchWaits()
    {
        DropReadiness();
        Form1* form1 = MainWindow();
        form1->Text1->setText(QStringLiteral("晴天"));
        form1->Text2->setText(QStringLiteral("http://h/resource/kept.mp3"));
        QTest::mouseClick(form1->Command1, Qt::LeftButton);
        bool mainShownUnderTheBox = false;
        int answered = 0;
        BoxWatcher watcher([&](QMessageBox* box) {
            mainShownUnderTheBox = form1->isVisible() && !forms::Form2().IsLoaded();
            // Answered once the search could have gone ahead.
            if (!ModuleSparePage().Waits() && !forms::Form2().IsPrepared())
                return;
            ++answered;
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        QTest::mouseClick(form1->Command2, Qt::LeftButton);
        QCOMPARE(answered, 1);
        QVERIFY(mainShownUnderTheBox);
        QTRY_VERIFY_WITH_TIMEOUT(forms::Form2().IsLoaded(), kLoadTimeout);
        QVERIFY(!form1->isVisible());
        QCOMPARE(form1->Text2->text(), QStringLiteral("http://h/resource/kept.mp3"));
        QTRY_COMPARE_WITH_TIMEOUT(SelectionWindow()->wb1->LocationURL(), shared::SearchUrl, kLoadTimeout);
    }

    // Quitting tears the windows down in order, engine pages before the
    // engine's profile, in a program of its own.
    // And a signal to end ends it so too.
    void quitWithASearchOpen_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("quit") << 0;
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void quitWithASearchOpen()
    {
        QFETCH(int, signal);
        QProcess probe;
        probe.setProcessChannelMode(QProcess::SeparateChannels);
        probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/quit_probe"), {QString::number(signal)});
        QVERIFY(probe.waitForFinished(60000));
        const QString errors = QString::fromLocal8Bit(probe.readAllStandardError());
        const QString said = QString::fromLocal8Bit(probe.readAllStandardOutput());
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QVERIFY2(probe.exitCode() == 0, qPrintable(errors));
        QVERIFY2(said.contains(QStringLiteral("quitting with the list shown")), qPrintable(said));
        QVERIFY2(!errors.contains(QStringLiteral("not deleted")), qPrintable(errors));
    }
};

LUMIQO_ENGINE_TEST_MAIN(LifecycleAbuseTest)
#include "LifecycleAbuseTest.moc"
