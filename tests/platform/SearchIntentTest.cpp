// The signs of a coming search, in a name box and a button on the screen:
// each gets loading going at once, and the heavy step waits for the user to
// leave off typing.
#include "platform/SearchIntent.h"
#include "tests/support/GuiTest.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace lumiqo;

class SearchIntentTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> window_;
    QLineEdit* box_ = nullptr;
    QPushButton* button_ = nullptr;
    QLineEdit* elsewhere_ = nullptr;
    SearchIntent* intent_ = nullptr;
    int loads_ = 0;
    int starts_ = 0;
    int busy_ = 0;
    QElapsedTimer clock_;
    QList<qint64> typed_;       // when the test typed, on clock_
    QList<qint64> startTimes_;  // when the heavy step ran, on clock_

    // Types as the user does, and notes when.
    void Type(const QString& preedit, const QString& commit = {})
    {
        typed_ << clock_.elapsed();
        Compose(preedit, commit);
    }

    // The heavy step ran, and each time only once the user had left off
    // typing for the quiet time (less the 5% a coarse timer may fire early).
    // A loaded machine may stretch the waits between keys into pauses, and
    // then a start may come between them; it never comes sooner.
    void VerifyStartsCameAfterPauses()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!startTimes_.isEmpty(), 5000);
        for (const qint64 start : startTimes_) {
            qint64 lastTyped = -1;
            for (const qint64 typed : typed_) {
                if (typed <= start)
                    lastTyped = typed;
            }
            QVERIFY2(start - lastTyped >= SearchIntent::kQuietMs * 95 / 100,
                     qPrintable(QStringLiteral("started %1 ms after typing").arg(start - lastTyped)));
        }
    }

    void Compose(const QString& preedit, const QString& commit = {})
    {
        QInputMethodEvent event(preedit, {});
        if (!commit.isEmpty())
            event.setCommitString(commit);
        QCoreApplication::sendEvent(box_, &event);
    }

private slots:
    void init()
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(400, 100);
        elsewhere_ = new QLineEdit(window_.get());
        elsewhere_->setGeometry(10, 60, 100, 30);
        box_ = new QLineEdit(window_.get());
        box_->setGeometry(10, 10, 200, 30);
        button_ = new QPushButton(QStringLiteral("确定"), window_.get());
        button_->setGeometry(220, 10, 80, 30);
        QWidget::setTabOrder(elsewhere_, box_);
        loads_ = starts_ = busy_ = 0;
        typed_.clear();
        startTimes_.clear();
        clock_.start();
        intent_ = new SearchIntent(box_, button_);
        connect(intent_, &SearchIntent::Coming, this, [this] { ++loads_; });
        connect(intent_, &SearchIntent::Quiet, this, [this] {
            ++starts_;
            startTimes_ << clock_.elapsed();
        });
        connect(intent_, &SearchIntent::Busy, this, [this] { ++busy_; });
        elsewhere_->setFocus();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        QTRY_VERIFY(window_->isActiveWindow());
        QCOMPARE(loads_, 0);  // showing the window is no sign
    }

    void cleanup() { window_.reset(); }

    void everySignLoadsAtOnce_data()
    {
        QTest::addColumn<QString>("sign");
        for (const char* sign : {"key", "composition", "commit", "paste", "middle button", "tab focus",
                                 "pointer on the button", "mouse press"})
            QTest::newRow(sign) << QString::fromLatin1(sign);
    }

    void everySignLoadsAtOnce()
    {
        QFETCH(QString, sign);
        if (sign == QLatin1String("key")) {
            QTest::keyClick(box_, Qt::Key_Q);
        } else if (sign == QLatin1String("composition")) {
            Compose(QStringLiteral("qing"));
        } else if (sign == QLatin1String("commit")) {
            Compose(QString(), QStringLiteral("晴天"));
        } else if (sign == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(QStringLiteral("晴天"));
            box_->paste();
        } else if (sign == QLatin1String("middle button")) {
            box_->setText(QStringLiteral("晴天"));  // as the selection's paste does
        } else if (sign == QLatin1String("tab focus")) {
            QTest::keyClick(elsewhere_, Qt::Key_Tab);
            QTRY_VERIFY(box_->hasFocus());
        } else if (sign == QLatin1String("pointer on the button")) {
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(button_, &enter);
        } else {
            QTest::mousePress(box_, Qt::LeftButton);
        }
        QVERIFY(loads_ > 0);
        QTRY_VERIFY_WITH_TIMEOUT(starts_ > 0, 5000);
    }

    // The heavy step waits while the user goes on typing or composing.
    void startWaitsForAPause()
    {
        QElapsedTimer typing;
        typing.start();
        while (typing.elapsed() < 3 * SearchIntent::kQuietMs) {
            Type(QStringLiteral("qingtian").left(int(typing.elapsed() / 100) % 8 + 1));
            // A key every 100 ms, as a user types: no pause the step waits for.
            QTest::qWait(100);
        }
        VerifyStartsCameAfterPauses();
    }

    // A commit ends a word, and the next may follow at once: the heavy step
    // still waits for a pause.
    void typingOnAfterACommitDefersTheStart()
    {
        const QList<std::pair<QString, QString>> steps{{QStringLiteral("qilixiang"), {}},
                                                       {{}, QStringLiteral("七里香")},
                                                       {QStringLiteral("zhou"), {}},
                                                       {{}, QStringLiteral("周杰伦")}};
        for (const auto& [preedit, commit] : steps) {
            Type(preedit, commit);
            // The next word follows at once, as a user goes on typing.
            QTest::qWait(100);
        }
        VerifyStartsCameAfterPauses();
    }

    // A click into the box, the focus brought to it or a paste ends an
    // earlier quiet as a key does: the keys that follow often come after
    // loading has ended, and no heavy step may run between.
    void signEndsAnEarlierQuiet_data()
    {
        QTest::addColumn<QString>("sign");
        for (const char* sign : {"mouse press", "tab focus", "paste"})
            QTest::newRow(sign) << QString::fromLatin1(sign);
    }

    void signEndsAnEarlierQuiet()
    {
        QFETCH(QString, sign);
        Type(QStringLiteral("q"));
        QTRY_VERIFY_WITH_TIMEOUT(starts_ > 0, 5000);
        const int busyBefore = busy_;
        const int startsBefore = starts_;
        typed_ << clock_.elapsed();
        if (sign == QLatin1String("mouse press")) {
            QTest::mousePress(box_, Qt::LeftButton);
        } else if (sign == QLatin1String("tab focus")) {
            elsewhere_->setFocus();
            QTest::keyClick(elsewhere_, Qt::Key_Tab);
            QTRY_VERIFY(box_->hasFocus());
        } else {
            QGuiApplication::clipboard()->setText(QStringLiteral("晴天"));
            box_->paste();
        }
        QVERIFY2(busy_ > busyBefore, "the sign left the earlier quiet standing");
        QTRY_VERIFY_WITH_TIMEOUT(starts_ > startsBefore, 5000);
        VerifyStartsCameAfterPauses();
    }

    // An input method's events that carry no text, as the focus arrives.
    void emptyInputMethodEventIsNoSign()
    {
        Compose(QString());
        QCOMPARE(loads_, 0);
    }

    // Focus the user did not move: the window's own as it starts or comes
    // back, a closed popup's, the program's.
    void focusNotMovedByTheUserIsNoSign_data()
    {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::newRow("window activated") << Qt::ActiveWindowFocusReason;
        QTest::newRow("popup closed") << Qt::PopupFocusReason;
        QTest::newRow("given by the program") << Qt::OtherFocusReason;
    }

    void focusNotMovedByTheUserIsNoSign()
    {
        QFETCH(Qt::FocusReason, reason);
        QFocusEvent focus(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(box_, &focus);
        QCOMPARE(loads_, 0);
    }

    // The main window hidden by the program (a search is under way) ends
    // the quiet time, and no Quiet comes while it stays hidden; shown again,
    // it is quiet once more.
    void hiddenWindowIsBusyUntilShown()
    {
        QTest::keyClick(box_, Qt::Key_Q);
        QTRY_COMPARE_WITH_TIMEOUT(starts_, 1, 5000);
        const int busyBefore = busy_;
        window_->hide();
        QCOMPARE(busy_, busyBefore + 1);
        // The step it planned, even one after a quiet time, has run.
        QVERIFY(test::WaitPastTimersDueWithin(SearchIntent::kQuietMs));
        QCOMPARE(starts_, 1);
        window_->show();
        QTRY_COMPARE_WITH_TIMEOUT(starts_, 2, 5000);
    }

    // Typing tells Busy at once, before the next Quiet.
    void typingIsBusy()
    {
        // (The key and the text it changes each tell it.)
        QTest::keyClick(box_, Qt::Key_Q);
        QVERIFY(busy_ > 0);
        QCOMPARE(starts_, 0);
        const int busyAfterKey = busy_;
        Compose(QStringLiteral("qing"));
        QVERIFY(busy_ > busyAfterKey);
    }
};

LUMIQO_GUI_TEST_MAIN(SearchIntentTest)
#include "SearchIntentTest.moc"
