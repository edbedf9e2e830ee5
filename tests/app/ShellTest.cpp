// The window lifecycle, shared instances, message boxes and the failure
// boundary, on small probe windows that record what happens to them.
#include "app/Announcement.h"
#include "app/Application.h"
#include "app/Failure.h"
#include "app/MessageBox.h"
#include "app/ModalScope.h"
#include "app/WindowKeeper.h"
#include "app/WindowRegistry.h"
#include "tests/support/GuiTest.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace lumiqo;
using lumiqo::test::BoxAnswerer;
using lumiqo::test::WaitPastTimersDueWithin;

namespace {

// Counts what happens to the windows of one form class. It lives outside the window, so the
// numbers carry on when an instance is destroyed and the next one is built.
struct Journal {
    int loads = 0;
    int unloads = 0;
    int built = 0;
    // Kept when it unloads, reset from the event loop, for its next load.
    bool recyclable = false;
};

// A window with one text box that counts its load and unload handlers.
class ProbeForm : public Form {
public:
    // The text box is a child of the form and dies with it, so a rebuilt window shows an empty
    // one. Counting constructions apart from loads tells a kept window that loads again from a new
    // one.
    ProbeForm(FormClass formClass, Journal& journal) : Form(formClass), journal_(journal), text(new QLineEdit(this))
    {
        text->setObjectName(QStringLiteral("text"));
        resize(200, 100);
        ++journal_.built;
    }
    void Form_Load() override { ++journal_.loads; }
    void Form_Unload() override { ++journal_.unloads; }
    // Returning false lets the unloaded window be destroyed. Returning true keeps it, and
    // RecycleDone() must follow; the zero timer calls it from the event loop, after the unload has
    // returned. With the form as its context, the timer does nothing if the form is destroyed
    // first.
    bool Recycle() override
    {
        if (!journal_.recyclable)
            return false;
        QTimer::singleShot(0, this, [this] { RecycleDone(); });
        return true;
    }

    // Belongs to the test object, which must therefore outlive the window.
    Journal& journal_;
    QLineEdit* text;
};

// A window whose reset ends as the test says: after `endsAfterMs`, done or
// failed, or never (endsAfterMs < 0).
class ResettingForm : public Form {
public:
    ResettingForm(int endsAfterMs, bool done) : Form(FormClass::kongjian), endsAfterMs_(endsAfterMs), done_(done) {}

protected:
    bool Recycle() override
    {
        if (endsAfterMs_ >= 0)
            QTimer::singleShot(endsAfterMs_, this, [this] { done_ ? RecycleDone() : RecycleFailed(); });
        return true;
    }

private:
    int endsAfterMs_;
    bool done_;
};

}  // namespace

class ShellTest : public QObject {
    Q_OBJECT

private:
    Journal first_;
    Journal second_;
    Journal third_;
    QSignalSpy* allUnloaded_ = nullptr;

    // Reaches the window anew at each use instead of holding it, so a test that has unloaded the
    // window gets the next instance from the same call.
    SharedForm<ProbeForm> First() { return SharedForm<ProbeForm>(WindowRegistry::Reach(FormClass::QQ)); }
    SharedForm<ProbeForm> Second() { return SharedForm<ProbeForm>(WindowRegistry::Reach(FormClass::weixin)); }
    // Of a class of its own, so that no window of an earlier test is torn
    // down beside it.
    SharedForm<ProbeForm> Third() { return SharedForm<ProbeForm>(WindowRegistry::Reach(FormClass::help)); }

private slots:
    void initTestCase()
    {
        // The factories only run when a window is first needed, so they must be set before any
        // test touches these classes. They capture this because each window built later writes to
        // a journal of this object.
        WindowRegistry::SetFactory(FormClass::QQ, [this] { return new ProbeForm(FormClass::QQ, first_); });
        WindowRegistry::SetFactory(FormClass::weixin, [this] { return new ProbeForm(FormClass::weixin, second_); });
        WindowRegistry::SetFactory(FormClass::help, [this] { return new ProbeForm(FormClass::help, third_); });
        allUnloaded_ = new QSignalSpy(&WindowRegistry::Instance(), &WindowRegistry::AllUnloaded);
    }

    void cleanup()
    {
        // Unloading does not destroy a window at once. The loop is turned and the deferred
        // deletions are sent before the journals are cleared, so that nothing of this test is
        // counted in the next one. The spy is cleared last, because these unloads can themselves
        // raise AllUnloaded.
        First().Unload();
        Second().Unload();
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        first_ = {};
        second_ = {};
        allUnloaded_->clear();
    }

    // The class kongjian is used by no other test here. Reaching it moves it from Absent to
    // Created, so the checks for Absent hold only while nothing has reached it.
    void reachingCreatesWithoutLoading()
    {
        // Looking at an instance does not reach it.
        QCOMPARE(WindowRegistry::Peek(FormClass::kongjian).State(), FormState::Absent);
        // Asked a second time, since a Peek() that made an entry would show only on the next look.
        QCOMPARE(WindowRegistry::Peek(FormClass::kongjian).State(), FormState::Absent);
        QCOMPARE(WindowRegistry::Reach(FormClass::kongjian).State(), FormState::Created);
        QCOMPARE(First().State(), FormState::Created);
        // Created means that there is an entry but no window: the factory has not run yet.
        QCOMPARE(first_.built, 0);
        // Unloading a window that is not loaded does nothing.
        First().Unload();
        QCOMPARE(first_.unloads, 0);
        QCOMPARE(first_.built, 0);
    }

    void touchingLoadsHidden()
    {
        // The arrow is what loads: its first use builds the window and runs Form_Load() without
        // showing it. The second use finds it loaded, so the count stays at 1.
        First()->text->setText(QStringLiteral("x"));
        QCOMPARE(First().State(), FormState::Loaded);
        QCOMPARE(first_.loads, 1);
        QVERIFY(!First()->isVisible());
        First()->text->setText(QStringLiteral("y"));
        QCOMPARE(first_.loads, 1);
    }

    void showLoadsOnceAndBringsToFront()
    {
        First().Show();
        QVERIFY(QTest::qWaitForWindowExposed(&*First()));
        QCOMPARE(first_.loads, 1);
        // Showing a visible window again must neither load it nor build another.
        First().Show();
        QCOMPARE(first_.loads, 1);
        QCOMPARE(first_.built, 1);
    }

    void hideKeepsContents()
    {
        First().Show();
        First()->text->setText(QStringLiteral("歌名"));
        First().Hide();
        QVERIFY(!First()->isVisible());
        QCOMPARE(First().State(), FormState::Loaded);
        // Form_Load() does not run again here, so the text is the one typed before hiding and not
        // a fresh start.
        First().Show();
        QCOMPARE(First()->text->text(), QStringLiteral("歌名"));
        QCOMPARE(first_.loads, 1);
    }

    void unloadDestroysAndNextShowBuildsAfresh()
    {
        First().Show();
        First()->text->setText(QStringLiteral("old"));
        // A QPointer becomes null when its object is destroyed, so it can still be asked after the
        // unload.
        QPointer<ProbeForm> old = &*First();
        First().Unload();
        QCOMPARE(first_.unloads, 1);
        // The registry lets go of the window at once, while the object itself may live until the
        // event loop runs. Hence the next check accepts a window that is gone or merely hidden,
        // and QTRY_VERIFY turns the loop until it is gone.
        QCOMPARE(First().State(), FormState::Created);
        QVERIFY(!old || !old->isVisible());
        QTRY_VERIFY(old.isNull());

        First().Show();
        QCOMPARE(first_.loads, 2);
        QCOMPARE(first_.built, 2);
        QVERIFY(First()->text->text().isEmpty());
    }

    void closeBoxUnloads()
    {
        First().Show();
        QVERIFY(QTest::qWaitForWindowExposed(&*First()));
        QPointer<ProbeForm> window = &*First();
        // Closing the window as its title bar would must end in the same state as Unload(), with
        // the unload handler run just once.
        window->close();
        QCOMPARE(first_.unloads, 1);
        QCOMPARE(First().State(), FormState::Created);
        QTRY_VERIFY(window.isNull());
    }

    // A window unloaded but not yet torn down (on a compositor it stays on
    // screen until the one shown in its place is) may still get a close; by
    // then its instance may hold a new window, which that close leaves be.
    void closeOfAnUnloadedWindowLeavesItsSuccessor()
    {
        First().Show();
        QPointer<ProbeForm> old = &*First();
        First().Unload();
        QVERIFY(old);
        First().Show();
        QVERIFY(&*First() != old.data());
        QCloseEvent close;
        QCoreApplication::sendEvent(old.data(), &close);
        QCOMPARE(first_.unloads, 1);
        QCOMPARE(First().State(), FormState::Loaded);
        QVERIFY(First()->isVisible());
    }

    void endsWhenLastWindowUnloads()
    {
        // Two windows are loaded. Hiding the first and unloading the second leaves one loaded, so
        // there is no signal; unloading the first leaves none, and the signal comes once.
        First().Show();
        Second().Show();
        First().Hide();
        Second().Unload();
        // A hidden window is still loaded, so the application goes on.
        QCOMPARE(allUnloaded_->count(), 0);
        First().Unload();
        QCOMPARE(allUnloaded_->count(), 1);
    }

    // A null title must show as the application's own title. The column "press" is the button the
    // answerer clicks, and "answer" is what MsgBox() must then return.
    void messageBoxStyles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QMessageBox::StandardButton>("press");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("answer");
        const QStringList ok{QStringLiteral("确定")};
        const QStringList yesNo{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")};
        QTest::newRow("OK, no title") << vbOKOnly << QString() << QMessageBox::Ok << AppTitle() << ok << vbOK;
        QTest::newRow("yes") << vbYesNo << QStringLiteral("警告") << QMessageBox::Yes << QStringLiteral("警告") << yesNo
                             << vbYes;
        QTest::newRow("no") << vbYesNo << QStringLiteral("警告") << QMessageBox::No << QStringLiteral("警告") << yesNo
                            << vbNo;
    }

    void messageBoxStyles()
    {
        QFETCH(int, style);
        QFETCH(QString, title);
        QFETCH(QMessageBox::StandardButton, press);
        // Must exist before MsgBox() is called, since that call does not return until the box has
        // been answered.
        BoxAnswerer answerer(press);
        QTEST(MsgBox(QStringLiteral("文本"), style, title), "answer");
        QCOMPARE(answerer.Boxes().size(), 1u);
        const test::SeenBox& box = answerer.Boxes().front();
        QCOMPARE(box.text, QStringLiteral("文本"));
        QTEST(box.title, "shownTitle");
        QFETCH(QStringList, buttons);
        // Compared as sets, because the order of a message box's buttons depends on the platform's
        // style.
        QCOMPARE(QSet<QString>(box.buttons.begin(), box.buttons.end()), QSet<QString>(buttons.begin(), buttons.end()));
        QVERIFY(!box.hasIcon);
    }

    // What a screen reader is handed of a text: all of a short one; of a
    // long one its start, never half a character, and its length.
    void longTextsAreToldInShort_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("told");
        const QString word = QStringLiteral("晴天");
        QTest::newRow("short") << word << word;
        const QString limit(120, QLatin1Char('a'));
        QTest::newRow("exactly the limit") << limit << limit;
        // 2 * 1024 * 1024 is the 2097152 told at the end: the length of the whole text, not of the
        // part left out.
        const QString longest = QString(2 * 1024 * 1024, QLatin1Char('b'));
        QTest::newRow("2 MiB") << longest << QString(120, QLatin1Char('b')) + QStringLiteral("……（共 2097152 个字符）");
        // Each emoji takes two UTF-16 units, so the text has 119 + 4 = 123. A cut at 120 would
        // split the first emoji, so the start told ends at 119.
        const QString wide = QString(119, QLatin1Char('c')) + QStringLiteral("😀😀");
        QTest::newRow("cut inside a pair")
            << wide << QString(119, QLatin1Char('c')) + QStringLiteral("……（共 123 个字符）");
    }

    void longTextsAreToldInShort()
    {
        QFETCH(QString, text);
        QTEST(InShort(text), "told");
    }

    void yesIsTheDefaultButton()
    {
        // Enter answers the box with its default button.
        QTimer::singleShot(100, [] {
            // The timer is set before the box opens and fires inside the box's own modal loop,
            // where the box is the active modal widget.
            if (QWidget* box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(MsgBox(QStringLiteral("?"), vbYesNo), vbYes);
    }

    void failureIsReportedAndEndsTheApplication()
    {
        // The failure ends the whole process, so it happens in a program of its own.
        QProcess probe;
        // Errors of the probe go straight to this test's error output, which leaves standard
        // output to be read below.
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/failure_probe"));
        QVERIFY(probe.waitForFinished(60000));
        // A crash would also end the process, so the way it ended is checked before its exit code.
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), kFailureExitCode);
        const QString said = QString::fromLocal8Bit(probe.readAllStandardOutput());
        QVERIFY2(said.contains(QStringLiteral("title=") + AppTitle() + QLatin1Char('\n')), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("text=运行时错误 '521':\n\n无法打开剪贴板")), qPrintable(said));
        // Code after the failing call must not run, even though the failure has been reported.
        QVERIFY2(!said.contains(QStringLiteral("handler went on")), qPrintable(said));
    }

    // A module is used only when it was built for the program's version of
    // its interface; else, as when it is missing, the failure says why.
    void moduleIsUsedOnlyAtItsInterfacesVersion_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("same version") << QStringLiteral("lumiqo_probe_module") << 0 << QStringLiteral("answer=42\n");
        // This module can be found, but it is built at interface version 2, so it must be refused
        // with the same error number as a missing one.
        QTest::newRow("another version") << QStringLiteral("lumiqo_probe_module_v2") << kFailureExitCode
                                         << QStringLiteral("text=运行时错误 '48':\n\n加载 DLL 时出错：");
        QTest::newRow("missing") << QStringLiteral("lumiqo_no_such_module") << kFailureExitCode
                                 << QStringLiteral("text=运行时错误 '48':\n\n加载 DLL 时出错：");
    }

    void moduleIsUsedOnlyAtItsInterfacesVersion()
    {
        QFETCH(QString, module);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/failure_probe"),
                    {QStringLiteral("module"), module});
        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), exitCode);
        const QString said = QString::fromLocal8Bit(probe.readAllStandardOutput());
        QVERIFY2(said.contains(says), qPrintable(said));
        // The refusal must come before the module is used, so no answer may have been printed.
        if (exitCode != 0)
            QVERIFY2(!said.contains(QStringLiteral("answer=")), qPrintable(said));
        // Only the module that was found has a version to name; for the missing one there is none
        // to compare.
        if (module.endsWith(QLatin1String("_v2")))
            QVERIFY2(said.contains(QStringLiteral("的接口版本为 2，本程序需要版本 1")), qPrintable(said));
    }

    // A window unloaded under a modal loop is torn down once the loops have
    // ended; asked again after the end of a second loop, a window kept for
    // its next load stays kept.
    void keptWindowOutlivesTheEndOfTwoModalLoops()
    {
        third_.recyclable = true;
        Third().Show();
        QPointer<ProbeForm> window = &*Third();
        {
            ModalScope box;
            Third().Unload();
            QVERIFY(WaitPastTimersDueWithin(WindowRegistry::kTeardownDelayMs));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Neither destroyed nor kept yet: it waits for the loop's end.
            QVERIFY(window);
            QCOMPARE(Third().State(), FormState::Created);
        }
        {
            ModalScope secondBox;
        }
        // Both ends of a loop asked for its teardown again.
        QVERIFY(WaitPastTimersDueWithin(WindowRegistry::kTeardownDelayMs));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window);
        QCOMPARE(Third().State(), FormState::Prepared);
        Third().Show();
        QCOMPARE(&*Third(), window.data());
        QCOMPARE(third_.built, 1);
        third_.recyclable = false;
    }

    // A kept window's reset has its deadline: one that never ends, or ends
    // too late, gives the window up once; one that fails gives it up at
    // once; one in time has it reset. Nothing is told twice.
    void keptWindowsResetHasADeadline_data()
    {
        QTest::addColumn<int>("endsAfterMs");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("reset");
        QTest::newRow("done in time") << 0 << true << true;
        QTest::newRow("failed") << 0 << false << false;
        QTest::newRow("never ends") << -1 << true << false;
        QTest::newRow("done too late") << 3 * kDeadlineMs << true << false;
    }

    void keptWindowsResetHasADeadline()
    {
        QFETCH(int, endsAfterMs);
        QFETCH(bool, done);
        QFETCH(bool, reset);
        WindowKeeper keeper([] { return false; }, [](const Form*) { return true; }, kDeadlineMs);
        QSignalSpy kept(&keeper, &WindowKeeper::Kept);
        QSignalSpy wasReset(&keeper, &WindowKeeper::Reset);
        QSignalSpy givenUp(&keeper, &WindowKeeper::GivenUp);
        ResettingForm window(endsAfterMs, done);
        keeper.Retire(&window);
        QVERIFY(kept.wait());
        if (endsAfterMs != 0)
            QVERIFY(keeper.IsResetting(&window));
        QTRY_VERIFY(!keeper.IsResetting(&window));
        // Past both the deadline and a late end.
        QVERIFY(WaitPastTimersDueWithin(4 * kDeadlineMs));
        QCOMPARE(wasReset.count(), reset ? 1 : 0);
        QCOMPARE(givenUp.count(), reset ? 0 : 1);
    }

    // A window unloaded while still on screen, its hide waiting for the
    // window shown in its place, is neither reset nor destroyed before it is
    // hidden, whatever asks for its teardown; then its delay begins.
    void windowStillOnScreenIsTornDownOnlyOnceHidden()
    {
        WindowKeeper keeper([] { return false; }, [](const Form*) { return true; });
        QSignalSpy kept(&keeper, &WindowKeeper::Kept);
        ResettingForm window(0, true);
        keeper.Retire(&window, false);
        keeper.ModalLoopsEnded();
        QVERIFY(WaitPastTimersDueWithin(2 * WindowKeeper::kTeardownDelayMs));
        QCOMPARE(kept.count(), 0);
        QVERIFY(!keeper.IsResetting(&window));
        keeper.Hidden(&window);
        QVERIFY(kept.wait());
        QCOMPARE(kept.count(), 1);
    }

private:
    static constexpr int kDeadlineMs = 200;
};

LUMIQO_GUI_TEST_MAIN(ShellTest)
#include "ShellTest.moc"
