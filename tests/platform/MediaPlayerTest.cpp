// The media player bar on the real back end: MP3 over http from the stand-in
// service, heard through the test's null sink; failing sources end stopped.
#include "platform/MediaPlayer.h"
#include "tests/support/GuiTest.h"
#include "tests/support/SinkRecorder.h"
#include "tools/standin/StandinService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace lumiqo;

class MediaPlayerTest : public QObject {
    Q_OBJECT

private:
    StandinService service_;
    std::unique_ptr<QWidget> window_;
    MediaPlayer* player_ = nullptr;

    QString Mp3() const
    {
        return QStringLiteral("http://%1/resource/%2").arg(service_.HostPort(), StandinService::Mp3PathFor(1));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(service_.Listen());
        QVERIFY2(!test::SinkRecorder::SinkName().isEmpty(), "no audio sink: run the tests through scripts/test");
    }

    void init()
    {
        window_ = std::make_unique<QWidget>();
        player_ = new MediaPlayer(window_.get());
        player_->setGeometry(8, 56, 225, 41);
        window_->resize(241, 105);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() { window_.reset(); }

    void startsEmptyAndCostsNothing()
    {
        QVERIFY(player_->URL().isEmpty());
        QCOMPARE(player_->Volume(), 50);
        QCOMPARE(player_->State(), PlayState::Stopped);
        QVERIFY(!player_->findChild<MediaEngine*>());
        // Emptying a player that never played makes nothing either.
        player_->SetURL(QString());
        QVERIFY(!player_->findChild<MediaEngine*>());
        QCOMPARE(player_->size(), QSize(225, 41));
    }

    void assigningTheUrlPlaysItAudibly()
    {
        test::SinkRecorder recorder;
        QVERIFY(recorder.Start());
        player_->SetURL(Mp3());
        QCOMPARE(player_->URL(), Mp3());
        QTRY_COMPARE_WITH_TIMEOUT(player_->State(), PlayState::Playing, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(player_->CurrentPositionMs() > 1000, 10000);
        const int peak = recorder.StopAndPeak();
        QVERIFY2(peak > 1000, qPrintable(QStringLiteral("loudest sample %1").arg(peak)));
        test::SaveScreenshot(window_.get(), QStringLiteral("player-playing"));
    }

    void emptyUrlStopsAndEmpties()
    {
        player_->SetURL(Mp3());
        QTRY_COMPARE_WITH_TIMEOUT(player_->State(), PlayState::Playing, 10000);
        player_->SetURL(QString());
        QTRY_COMPARE(player_->State(), PlayState::Stopped);
        QVERIFY(player_->URL().isEmpty());
        QCOMPARE(player_->StateText(), QString());
    }

    void failingSourcesEndStoppedWithoutDialog_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("404") << QStringLiteral("http://%1/resource/missing.txt").arg(service_.HostPort());
        QTest::newRow("refused") << QStringLiteral("http://127.0.0.1:1/x.mp3");
        QTest::newRow("not an address") << QStringLiteral("只是文字");
    }

    void failingSourcesEndStoppedWithoutDialog()
    {
        QFETCH(QString, url);
        QSignalSpy failed(player_, &MediaPlayer::SourceFailed);
        player_->SetURL(url);
        // A text that is no address fails at once, the others once tried.
        QVERIFY(!failed.isEmpty() || failed.wait(10000));
        QCOMPARE(player_->State(), PlayState::Stopped);
        QVERIFY2(player_->StateText().startsWith(QStringLiteral("无法播放")), qPrintable(player_->StateText()));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(QApplication::topLevelWidgets().size(), 1);
        // A good source afterwards plays again.
        player_->SetURL(Mp3());
        QTRY_COMPARE_WITH_TIMEOUT(player_->State(), PlayState::Playing, 10000);
    }

    void barButtonsControlPlayback()
    {
        player_->SetURL(Mp3());
        QTRY_COMPARE_WITH_TIMEOUT(player_->State(), PlayState::Playing, 10000);
        auto buttons = player_->findChildren<QAbstractButton*>();
        QCOMPARE(buttons.size(), 3);
        QTest::mouseClick(buttons[1], Qt::LeftButton);  // pause
        QTRY_COMPARE(player_->State(), PlayState::Paused);
        QTest::mouseClick(buttons[0], Qt::LeftButton);  // play
        QTRY_COMPARE(player_->State(), PlayState::Playing);
        QTest::mouseClick(buttons[2], Qt::LeftButton);  // stop
        QTRY_COMPARE(player_->State(), PlayState::Stopped);
    }
};

LUMIQO_GUI_TEST_MAIN(MediaPlayerTest)
#include "MediaPlayerTest.moc"
