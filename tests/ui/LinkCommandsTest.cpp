// The link commands of the main window: copy, clear and play, with the real
// clipboard of the display and the real player.
#include "app/Clipboard.h"
#include "app/Endpoints.h"
#include "app/MessageBox.h"
#include "core/MusicService.h"
#include "platform/MediaPlayer.h"
#include "platform/WebBrowser.h"
#include "tests/support/GuiTest.h"
#include "tests/support/SinkRecorder.h"
#include "tools/standin/StandinService.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace lumiqo;
using lumiqo::test::BoxAnswerer;

namespace {

// A clipboard that loses what it is given, as one held by another program may.
class ForgetfulClipboard : public Clipboard {
public:
    void Clear() override {}
    void SetText(const QString&) override {}
    // The answer never depends on what was set, so code that reads the clipboard back after a copy
    // finds a text it did not put there.
    QString GetText() override { return QStringLiteral("something else"); }
};

}  // namespace

// The tests share one main window, one service and one player, so each test sets the texts it
// depends on before it clicks. The clipboard is shared too, and is replaced for a single test
// only.
class LinkCommandsTest : public QObject {
    Q_OBJECT

private:
    StandinService service_;

    // Looked up again at each call, so no test holds on to a window pointer from an earlier one.
    Form1* form() { return &*forms::Form1(); }
    // As long as an accepted link may be.
    static QString LongestLink()
    {
        // The head is 20 characters long. The loop fills up to four below the limit by cycling
        // through 18 characters, and ".mp3" takes the last four, so the result is exactly
        // kMaxLinkLength long. The Chinese characters count as one each.
        const QString head = QStringLiteral("http://h/resource/歌/");
        QString link = head;
        for (qsizetype i = 0; link.size() < qsizetype(kMaxLinkLength) - 4; ++i)
            link += QChar(u"abc晴天/-_0123456789"[i % 18]);
        return link + QStringLiteral(".mp3");
    }
    QString Link() const
    {
        // Built from the address the service listens on, so it is meaningful only after Listen()
        // has succeeded.
        return QStringLiteral("http://%1/resource/%2")
            .arg(service_.HostPort(), StandinService::Mp3PathFor(StandinService::kSong));
    }

private slots:
    void initTestCase()
    {
        // The order matters: the service listens first, its endpoints are then handed to the
        // program, and only then is the window shown.
        QVERIFY(service_.Listen());
        UseEndpoints(service_.Endpoints());
        forms::Form1().Show();
        QVERIFY(QTest::qWaitForWindowExposed(form()));
    }

    void copyRefusesWhatIsNoMp3Link_data()
    {
        // The rows mark the edges of the suffix check: it is case-sensitive, nothing is trimmed
        // from the end, and "mp3" has three characters where ".mp3" needs four.
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("upper-case suffix") << QStringLiteral("http://h/resource/a.MP3");
        QTest::newRow("trailing space") << QStringLiteral("http://h/resource/a.mp3 ");
        QTest::newRow("shorter than the suffix") << QStringLiteral("mp3");
    }

    void copyRefusesWhatIsNoMp3Link()
    {
        QFETCH(QString, text);
        // A known text put there first shows whether a refused copy left the clipboard alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        form()->Text2->setText(text);
        // Must exist before the click: the box opens and is answered inside mouseClick, which is
        // why the count can be checked on the very next line.
        BoxAnswerer answerer;
        QTest::mouseClick(form()->Command3, Qt::LeftButton);
        QCOMPARE(answerer.Boxes().size(), 1u);
        QCOMPARE(answerer.Boxes().front().text, QStringLiteral("音乐连接有误 请查证"));
        QCOMPARE(answerer.Boxes().front().title, AppTitle());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    void copyPutsTheLinkAloneOnTheClipboard_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("link") << QStringLiteral("http://127.0.0.1:8080/resource/lumiqo/1001.mp3");
        // Accepted because the suffix alone decides; no scheme or host is asked for.
        QTest::newRow("just the suffix") << QStringLiteral(".mp3");
        QTest::newRow("Chinese path") << QStringLiteral("http://h/resource/歌/晴天.mp3");
        QTest::newRow("longest accepted") << LongestLink();
    }

    void copyPutsTheLinkAloneOnTheClipboard()
    {
        QFETCH(QString, text);
        // Carries two formats so that the test can tell replacing from adding: a copy that only
        // changed the text would leave the old HTML behind. The clipboard takes ownership in
        // setMimeData, so it is not deleted here.
        auto* rich = new QMimeData;
        rich->setHtml(QStringLiteral("<b>old</b>"));
        rich->setText(QStringLiteral("old"));
        QGuiApplication::clipboard()->setMimeData(rich);
        form()->Text2->setText(text);
        BoxAnswerer answerer;
        QTest::mouseClick(form()->Command3, Qt::LeftButton);
        QCOMPARE(answerer.Boxes().size(), 1u);
        QCOMPARE(answerer.Boxes().front().text, QStringLiteral("音乐连接复制成功"));
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasHtml());
        QCOMPARE(form()->Text2->text(), text);
    }

    // A link too long to be drawn whole shows its start as the box shows any
    // link that overflows it, and is still held, selected and copied whole.
    void longestLinkShowsItsStartAndStaysWhole_data()
    {
        // Focus and selection both change how the box is painted, so each state is compared with a
        // reference drawn in that same state.
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("allSelected");
        QTest::newRow("focus elsewhere") << false << false;
        QTest::newRow("focused, cursor at the start") << true << false;
        QTest::newRow("all selected") << true << true;
    }

    void longestLinkShowsItsStartAndStaysWhole()
    {
        QFETCH(bool, focused);
        QFETCH(bool, allSelected);
        const QString link = LongestLink();
        QLineEdit* box = form()->Text2;
        // A box shows its focus only in an active window, and activation arrives through the event
        // loop, hence the wait before the focus is set.
        form()->activateWindow();
        QTRY_VERIFY(form()->isActiveWindow());
        (focused ? box : static_cast<QWidget*>(form()->Command1))->setFocus();

        // What QLineEdit itself draws of a text that overflows the box but is
        // short enough to draw whole: the same start, in the same state.
        // Selected from the end back to the start, the cursor stays there.
        box->setText(link.left(300));
        // setText leaves the cursor at the end, which would scroll the tail into view. For a text
        // of 300 characters, setSelection(300, -300) then selects all of it and ends with the
        // cursor at 0.
        box->setCursorPosition(0);
        if (allSelected)
            box->setSelection(box->text().size(), -box->text().size());
        // The reference comes from the same widget at the same size, so only the length of the
        // text differs between the two images.
        const QImage expected = box->grab().toImage();
        box->setText(link);
        box->setCursorPosition(0);
        if (allSelected)
            box->setSelection(box->text().size(), -box->text().size());
        const QImage shown = box->grab().toImage();
        // Left of where QLineEdit may end an overflowing text with an ellipsis.
        const QRect start(0, 0, box->width() / 2, box->height());
        QCOMPARE(shown.copy(start), expected.copy(start));

        QCOMPARE(box->text(), link);
        // Counts the selected characters of the whole link, not just the part that fits in the
        // box.
        QCOMPARE(box->selectedText().size(), allSelected ? link.size() : 0);
        BoxAnswerer answerer;
        QTest::mouseClick(form()->Command3, Qt::LeftButton);
        QCOMPARE(answerer.Boxes().size(), 1u);
        QCOMPARE(answerer.Boxes().front().text, QStringLiteral("音乐连接复制成功"));
        QCOMPARE(QGuiApplication::clipboard()->text(), link);
        QCOMPARE(box->text(), link);
    }

    void copyThatDoesNotTakeIsReportedAsFailure()
    {
        ForgetfulClipboard forgetful;
        // The replacement is a local object, so it has to be taken out before the function
        // returns. That is done ahead of the checks, because a failing QCOMPARE returns at once
        // and would leave a dangling pointer for later tests.
        Clipboard::ReplaceForTesting(&forgetful);
        form()->Text2->setText(QStringLiteral("http://h/resource/a.mp3"));
        BoxAnswerer answerer;
        QTest::mouseClick(form()->Command3, Qt::LeftButton);
        Clipboard::ReplaceForTesting(nullptr);
        QCOMPARE(answerer.Boxes().size(), 1u);
        QCOMPARE(answerer.Boxes().front().text, QStringLiteral("音乐连接复制失败 请重试"));
        QVERIFY(form()->isVisible());
        QCOMPARE(form()->Text2->text(), QStringLiteral("http://h/resource/a.mp3"));
    }

    void clearAsksFirst_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("remaining");
        QTest::newRow("no keeps the link") << QMessageBox::No << QStringLiteral("http://h/resource/a.mp3");
        QTest::newRow("yes empties it") << QMessageBox::Yes << QString();
    }

    void clearAsksFirst()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        form()->Text2->setText(Link());
        form()->wm1->SetURL(Link());
        QTRY_COMPARE_WITH_TIMEOUT(form()->wm1->State(), PlayState::Playing, 10000);
        // The text now differs from the link being played, so the later URL check shows that the
        // player does not follow the text box.
        form()->Text2->setText(QStringLiteral("http://h/resource/a.mp3"));
        BoxAnswerer answerer(answer);
        QTest::mouseClick(form()->Command2, Qt::LeftButton);
        QCOMPARE(answerer.Boxes().size(), 1u);
        QCOMPARE(answerer.Boxes().front().text, QStringLiteral("慎重选择清空"));
        QCOMPARE(answerer.Boxes().front().title, QStringLiteral("警告"));
        QCOMPARE(answerer.Boxes().front().buttons.size(), 2);
        // QTEST compares with the "remaining" column of the current row: the unchanged link after
        // No, an empty text after Yes.
        QTEST(form()->Text2->text(), "remaining");
        // The player goes on either way.
        QCOMPARE(form()->wm1->URL(), Link());
        QCOMPARE(form()->wm1->State(), PlayState::Playing);
        // An empty URL stops the player, so it does not play on into the next test.
        form()->wm1->SetURL(QString());
    }

    void playWithEmptyTextStopsWithoutFailure()
    {
        // Playback is under way first, so that reaching Stopped is a real change. The URL is empty
        // as soon as the click returns, while the state may follow later.
        form()->wm1->SetURL(Link());
        QTRY_COMPARE_WITH_TIMEOUT(form()->wm1->State(), PlayState::Playing, 10000);
        form()->Text2->clear();
        QTest::mouseClick(form()->Command4, Qt::LeftButton);
        QVERIFY(form()->wm1->URL().isEmpty());
        QTRY_COMPARE(form()->wm1->State(), PlayState::Stopped);
        QVERIFY(form()->isVisible());
    }

    // The whole road: resolve a song, copy its link, and hear it.
    void resolveCopyAndPlay()
    {
        form()->Text1->clear();
        test::TypeText(form()->Text1, QStringLiteral("晴天"));
        QTest::mouseClick(form()->Command1, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(forms::Form2().IsLoaded(), 30000);
        Form2* form2 = &*forms::Form2();
        // Connected before the event loop runs again; wait() then needs a completion that arrives
        // from here on. The song page is opened only after that.
        QSignalSpy listed(form2->wb1, &WebBrowser::DocumentComplete);
        QVERIFY(listed.wait(30000));
        form2->wb1->Navigate(service_.SongAddress(StandinService::kSong));
        auto* choose = form2->findChild<QPushButton*>(QStringLiteral("Command1"));
        // The button becomes enabled only some time after the navigation, and a click on a
        // disabled button would do nothing.
        QTRY_VERIFY_WITH_TIMEOUT(choose->isEnabled(), 30000);
        QTest::mouseClick(choose, Qt::LeftButton);
        // Accepting the song unloads the selection window, so form2 and choose are not used after
        // the click.
        QTRY_VERIFY_WITH_TIMEOUT(form()->isVisible(), 30000);
        QCOMPARE(form()->Text2->text(), Link());

        {
            // Scoped to the copy, so nothing answers boxes during the playback below.
            BoxAnswerer answerer;
            QTest::mouseClick(form()->Command3, Qt::LeftButton);
            QCOMPARE(answerer.Boxes().size(), 1u);
            QCOMPARE(answerer.Boxes().front().text, QStringLiteral("音乐连接复制成功"));
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), Link());

        // Recording starts before the play button is pressed, so the beginning of the sound is not
        // missed.
        test::SinkRecorder recorder;
        QVERIFY(recorder.Start());
        QTest::mouseClick(form()->Command4, Qt::LeftButton);
        QCOMPARE(form()->wm1->URL(), Link());
        // Waits until more than a second has been played, which leaves enough sound to measure.
        // The peak is checked as well because an advancing position alone does not prove that
        // anything was audible.
        QTRY_VERIFY_WITH_TIMEOUT(form()->wm1->CurrentPositionMs() > 1000, 15000);
        QVERIFY(recorder.StopAndPeak() > 1000);
        test::SaveScreenshot(form(), QStringLiteral("main-window-playing"));
    }
};

LUMIQO_GUI_TEST_MAIN(LinkCommandsTest)
#include "LinkCommandsTest.moc"
