// "试听" as a user hears it: real presses through the X server, a real sound
// server of the test's own (LUMIQO_SOUND_SERVER: pipewire or pulseaudio), and
// its null sink's monitor recorded, so that every case asserts the sound and
// the player's words together, on one time line.
#include "app/Endpoints.h"
#include "platform/MediaPlayer.h"
#include "tests/support/GuiTest.h"
#include "tests/support/SinkRecorder.h"
#include "tests/support/SoundServer.h"
#include "tools/standin/StandinService.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <QThread>
#include <QToolButton>

using namespace lumiqo;
using test::NowMs;
using test::Sound;

namespace {

const QString kPlaying = QStringLiteral("正在播放");
// Texts are compared whole, so a download cut off, which ends in "已停止 下载中断", does not count as
// this plain stop.
const QString kStopped = QStringLiteral("已停止");
const QString kPaused = QStringLiteral("已暂停");
constexpr qint64 kTone = StandinService::kToneMs;
// What the recorder's placing of samples on the clock, and the start and end
// of a tone's frames, may be off by.
constexpr qint64 kSlackMs = 80;
// A whole tone as heard: its frames at the edges may fall either way.
constexpr qint64 kWholeMin = kTone - 250;
// Both ends are allowed: a tone heard 250 ms short or long still passes, one 251 ms off fails.
constexpr qint64 kWholeMax = kTone + 250;
// Long enough for a loaded machine and a sanitized build.
constexpr int kWaitMs = 20000;

// One stream on the sound server, as the desktop's settings see it.
struct DesktopStream {
    // The number pactl gives the stream, which `set-sink-input-volume` takes back to address it.
    int index = -1;
    // Stays -1 until a volume line is read, so a stream without one cannot be mistaken for one at
    // 0%.
    int volumePercent = -1;
    QHash<QString, QString> properties;
};

// Asks the server through pactl rather than the player, so a case sees what other programs see. If
// pactl cannot start or says nothing, the list comes back empty; callers take that as "no stream".
QList<DesktopStream> DesktopStreams()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    pactl.waitForFinished(10000);
    QList<DesktopStream> streams;
    static const QRegularExpression header(QStringLiteral("^Sink Input #(\\d+)"));
    // The lazy match stops at the first percentage on the line, so only the first channel counts:
    // "Volume: front-left: 32768 / 50% / ..." gives 50.
    static const QRegularExpression volume(QStringLiteral("^\\s*Volume:.*?/\\s*(\\d+)%"));
    // The key may hold lower-case letters, underscores and dots only; `application.name =
    // "Lumiqo"` gives the pair without its quotes, and other keys are passed over.
    static const QRegularExpression property(QStringLiteral("^\\s*([a-z_.]+) = \"(.*)\"$"));
    for (const QString& line : QString::fromUtf8(pactl.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // A header opens a new entry and the lines after it fill that entry, the last in the list.
        // Lines before the first header have no stream to belong to and are skipped; without that
        // check `last()` would be called on an empty list.
        if (const auto m = header.match(line); m.hasMatch())
            streams.append({m.captured(1).toInt(), -1, {}});
        else if (streams.isEmpty())
            continue;
        else if (const auto v = volume.match(line); v.hasMatch())
            streams.last().volumePercent = v.captured(1).toInt();
        else if (const auto p = property.match(line); p.hasMatch())
            streams.last().properties.insert(p.captured(1), p.captured(2));
    }
    return streams;
}

// Runs pactl afresh at each call, so a retrying check that calls it sees the volume change. With
// several streams of this name the first listed is taken.
std::optional<DesktopStream> LumiqoStream()
{
    for (const DesktopStream& stream : DesktopStreams()) {
        if (stream.properties.value(QStringLiteral("application.name")) == QLatin1String("Lumiqo"))
            return stream;
    }
    return std::nullopt;
}

}  // namespace

// Lets a whole reply be a column of a test's data table, which keeps its cells as QVariant. The
// macro has to stand outside any namespace and before the first use of the type in a column.
Q_DECLARE_METATYPE(StandinService::Reply)

class ListeningTest : public QObject {
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the recorder goes before the sound server whose
    // sink it records.
    StandinService service_;
    test::SoundServer server_;
    test::SinkRecorder recorder_;
    // Every text the bar showed, with when.
    QList<std::pair<qint64, QString>> shown_;

    Form1* form() { return &*forms::Form1(); }
    MediaPlayer* player() { return form()->wm1; }
    QString Link() const
    {
        return QStringLiteral("http://%1/resource/%2")
            .arg(service_.HostPort(), StandinService::Mp3PathFor(StandinService::kSong));
    }
    // Must name the same file as Link(): a page set here is what the player gets when it follows
    // the link.
    QString LinkPath() const
    {
        return QStringLiteral("/resource/") + StandinService::Mp3PathFor(StandinService::kSong);
    }

    qint64 PressListen() { return Press(form()->Command4); }
    // The time is taken before the click, so nothing the press causes can be stamped earlier than
    // the value returned. Cases use it as the start of the stretch they examine.
    qint64 Press(QWidget* control)
    {
        const qint64 at = NowMs();
        // QVERIFY leaves by a bare `return;`, which a function returning a number does not allow,
        // hence the lambda. A failed click is recorded as a failure, but Press still returns its
        // time.
        [&] { QVERIFY(test::ClickThroughDisplay(control)); }();
        return at;
    }
    QToolButton* BarButton(const QString& name)
    {
        for (auto* button : player()->findChildren<QToolButton*>()) {
            if (button->accessibleName() == name)
                return button;
        }
        return nullptr;
    }
    // When the bar first showed this text at or after a moment; -1 if never.
    qint64 ShownAt(const QString& text, qint64 since = 0) const
    {
        // Entries are appended as they happen, so the first match is the earliest.
        for (const auto& [at, shown] : shown_) {
            if (at >= since && shown == text)
                return at;
        }
        return -1;
    }
    // Looks at the text of the moment, not at the history: it returns at once if the text already
    // stands there. For whether a text ever showed, ShownAt is the one to ask.
    bool WaitFor(const QString& text, int timeoutMs = kWaitMs)
    {
        return QTest::qWaitFor([&] { return player()->StateText() == text; }, timeoutMs);
    }
    // Called before the press, so that the tone's first samples are in the recording. A failure
    // here returns only from this helper, not from the case.
    void Record() { QVERIFY(recorder_.Start()); }
    // "正在播放" only once sound reaches the sink.
    void ExpectPlayingOnlyOverSound(const Sound& sound, qint64 since)
    {
        const qint64 playing = ShownAt(kPlaying, since);
        // Both times are checked for -1 first; the subtraction below would make nonsense of a
        // missing one.
        QVERIFY2(playing >= 0, "never showed 正在播放");
        QVERIFY2(sound.FirstAudibleMs() >= 0, qPrintable(sound.Describe()));
        // Sound heard between the press and the text means the text was not early. Otherwise the
        // gap counts: text at 5000 and first sound at 5060 is 60 ms early and passes, first sound
        // at 5100 is 100 ms early and fails.
        const qint64 early = sound.AudibleMsBetween(since, playing) > 0 ? 0 : sound.FirstAudibleMs() - playing;
        QVERIFY2(early <= kSlackMs,
                 qPrintable(QStringLiteral("正在播放 %1 ms before any sound; %2").arg(early).arg(sound.Describe())));
    }
    // The length comes separately from the recording because some cases judge only a stretch of
    // it; the recording itself serves the message on failure.
    void ExpectWholeTone(qint64 heard, const Sound& sound)
    {
        QVERIFY2(heard >= kWholeMin && heard <= kWholeMax, qPrintable(sound.Describe()));
    }

private slots:
    void initTestCase()
    {
        // The service listens first, since its endpoints and the links made from its host and port
        // are used from here on. Endpoints and sound server are both in place before the window is
        // shown.
        QVERIFY(service_.Listen());
        QVERIFY2(server_.Start(), qPrintable(server_.Error()));
        UseEndpoints(service_.Endpoints());
        forms::Form1().Show();
        QVERIFY(QTest::qWaitForWindowExposed(form()));
        form()->activateWindow();
        // Connected once for all cases, so init() has to empty the list. The text is read inside
        // the signal, which pairs it with the time it changed.
        connect(player(), &MediaPlayer::PlayStateChanged, this, [this] {
            shown_.append({NowMs(), player()->StateText()});
        });
    }

    void init()
    {
        shown_.clear();
        form()->Text2->setText(Link());
        // A case that failed half-way may have left its own reply on this path; with it removed
        // the link serves the tone again.
        service_.RemovePage(LinkPath());
    }

    void cleanup()
    {
        // Waits for the stop to take effect, so that neither sound nor a change of state from this
        // case runs into the next one's recording or list.
        player()->Stop();
        QTRY_VERIFY(player()->State() == PlayState::Stopped);
    }

    // Test slots run in the order they are declared, so in a full run this is the first time the
    // player plays at all.
    void firstPressIsHeardWhole()
    {
        Record();
        const qint64 pressed = PressListen();
        QVERIFY(WaitFor(kPlaying));
        QVERIFY(WaitFor(kStopped));
        // Taken before the recorder is stopped, so that the time that takes does not make "已停止"
        // look later than it was.
        const qint64 ended = NowMs();
        const Sound sound = recorder_.Stop();
        ExpectWholeTone(sound.AudibleMs(), sound);
        // Length alone would pass any sound that lasts as long; the pitch tells that it is the
        // tone, played at its proper speed.
        QVERIFY2(qAbs(sound.PitchHz() - StandinService::kToneHz) < 15, qPrintable(sound.Describe()));
        ExpectPlayingOnlyOverSound(sound, pressed);
        // "已停止" as the last sound leaves the sink, not before.
        QVERIFY2(ended >= sound.LastAudibleMs() - kSlackMs, qPrintable(sound.Describe()));
        QVERIFY2(ShownAt(QStringLiteral("正在连接"), pressed) >= 0 || ShownAt(kPlaying, pressed) >= 0,
                 "no state shown");
    }

    void everyPressAfterTheEndPlaysAgain()
    {
        for (int press = 0; press < 3; ++press) {
            // One recording for each press: a single one would add three tones together and could
            // hide a short one behind a long one.
            Record();
            const qint64 pressed = PressListen();
            QVERIFY2(WaitFor(kPlaying),
                     qPrintable(QStringLiteral("press %1: %2").arg(press).arg(player()->StateText())));
            QVERIFY(WaitFor(kStopped));
            const Sound sound = recorder_.Stop();
            ExpectWholeTone(sound.AudibleMs(), sound);
            ExpectPlayingOnlyOverSound(sound, pressed);
        }
    }

    void aPressDuringPlayStartsOver()
    {
        Record();
        PressListen();
        QVERIFY(WaitFor(kPlaying));
        // Lets enough of the first tone be heard for the total at the end to show that there were
        // two plays.
        QTRY_VERIFY_WITH_TIMEOUT(player()->CurrentPositionMs() > 1500, kWaitMs);
        const qint64 again = PressListen();
        QVERIFY(WaitFor(kPlaying));
        QVERIFY(WaitFor(kStopped));
        // The stretch measured below starts 80 ms after the second press, to keep the tail of the
        // first play out, and those 80 ms are then added back to the length.
        const Sound sound = recorder_.Stop();
        // The whole tone after the second press, wherever the first had got to.
        ExpectWholeTone(sound.AudibleMsBetween(again + kSlackMs, NowMs()) + kSlackMs, sound);
        QVERIFY2(sound.AudibleMs() >= 1500 + kWholeMin, qPrintable(sound.Describe()));
    }

    void aBusyWindowDoesNotHoldTheFirstSoundBackOnceBuffered()
    {
        // The window's own work (a repaint, a screen reader's questions) may
        // take the event loop just as the stream is buffered: the sound
        // starts all the same.
        Record();
        qint64 busyFrom = -1;
        qint64 busyTo = -1;
        bool buffering = false;
        // The slot runs in the window's own thread, so sleeping in it holds up the event loop, as
        // busy work would. The change from buffering back to connecting marks the moment the
        // stream is buffered; `busyFrom < 0` lets the sleep happen only once.
        const auto watch = connect(player(), &MediaPlayer::PlayStateChanged, this, [&] {
            if (player()->State() == PlayState::Buffering)
                buffering = true;
            else if (buffering && busyFrom < 0 && player()->State() == PlayState::Connecting) {
                busyFrom = NowMs();
                QThread::msleep(1500);
                busyTo = NowMs();
            }
        });
        PressListen();
        QVERIFY(WaitFor(kPlaying));
        // The slot refers to this function's locals, while its context object, the test, outlives
        // them.
        disconnect(watch);
        QVERIFY(WaitFor(kStopped));
        const Sound sound = recorder_.Stop();
        // Without this the case could pass or fail without the busy moment having come about.
        QVERIFY2(busyFrom >= 0, "the bar never went from 正在缓冲 back to 正在连接");
        // Of the 1500 ms asleep, 1000 must be audible, which leaves the sound up to 500 ms to
        // start.
        QVERIFY2(sound.AudibleMsBetween(busyFrom, busyTo) >= 1000, qPrintable(sound.Describe()));
        ExpectWholeTone(sound.AudibleMs(), sound);
    }

    void pauseHoldsAndResumeGoesOn()
    {
        Record();
        PressListen();
        QVERIFY(WaitFor(kPlaying));
        QTRY_VERIFY_WITH_TIMEOUT(player()->CurrentPositionMs() > 1500, kWaitMs);
        Press(BarButton(QStringLiteral("暂停")));
        QVERIFY(WaitFor(kPaused));
        const qint64 paused = NowMs();
        // A stretch of the pause, to hear that it is silent.
        QTest::qWait(1000);
        // The silent stretch runs from after the bar said "已暂停" to before the click on play, so
        // neither edge can take in sound that is rightly there; the slack covers what was still on
        // its way to the sink.
        const qint64 resumed = Press(BarButton(QStringLiteral("播放")));
        QVERIFY(WaitFor(kPlaying));
        QVERIFY(WaitFor(kStopped));
        const Sound sound = recorder_.Stop();
        QVERIFY2(sound.AudibleMsBetween(paused + kSlackMs, resumed) == 0, qPrintable(sound.Describe()));
        // Nothing lost, nothing played twice.
        ExpectWholeTone(sound.AudibleMs(), sound);
        ExpectPlayingOnlyOverSound(sound, resumed);
    }

    void stopSilencesAndTheNextPressStartsOver()
    {
        Record();
        PressListen();
        QVERIFY(WaitFor(kPlaying));
        QTRY_VERIFY_WITH_TIMEOUT(player()->CurrentPositionMs() > 1000, kWaitMs);
        Press(BarButton(QStringLiteral("停止")));
        QVERIFY(WaitFor(kStopped));
        const qint64 stopped = NowMs();
        // A stretch after the stop, to hear that it is silent.
        QTest::qWait(800);
        const qint64 again = PressListen();
        QVERIFY(WaitFor(kPlaying));
        QVERIFY(WaitFor(kStopped));
        const Sound sound = recorder_.Stop();
        QVERIFY2(sound.AudibleMsBetween(stopped + kSlackMs, again) == 0, qPrintable(sound.Describe()));
        // Counted from the second press only, as the recording also holds the second or more
        // played before the stop.
        ExpectWholeTone(sound.AudibleMsBetween(again, NowMs()), sound);
    }

    void aFailureSaysWhyAndTheNextPressPlays_data()
    {
        QTest::addColumn<StandinService::Reply>("reply");
        QTest::addColumn<QString>("said");
        // Each row fails in a different place: the status, the content of a reply with status 200,
        // and the connection itself.
        QTest::newRow("404") << StandinService::Reply{404, "text/plain", "no such file"}
                             << QStringLiteral("无法播放 找不到文件");
        QTest::newRow("not audio") << StandinService::Reply{200, "text/html", "<html><body>广告</body></html>"}
                                   << QStringLiteral("无法播放 不是音频文件");
        QTest::newRow("hangs up") << StandinService::Reply{200, {}, {}, {}, StandinService::Conduct::Reset}
                                  << QStringLiteral("无法播放 连不上服务器");
    }

    void aFailureSaysWhyAndTheNextPressPlays()
    {
        QFETCH(StandinService::Reply, reply);
        QFETCH(QString, said);
        service_.SetPage(LinkPath(), reply);
        Record();
        const qint64 pressed = PressListen();
        QVERIFY2(WaitFor(said), qPrintable(player()->StateText()));
        // The list was emptied in init(), and -1 means the text never showed, not even for a
        // moment between two polls of WaitFor.
        QCOMPARE(ShownAt(kPlaying, pressed), -1);
        test::SaveScreenshot(form(),
                             QStringLiteral("listening-failed-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        // Once the host serves the file again, the same link plays.
        service_.RemovePage(LinkPath());
        const qint64 again = PressListen();
        QVERIFY(WaitFor(kPlaying));
        QVERIFY(WaitFor(kStopped));
        const Sound sound = recorder_.Stop();
        // Silence up to the second press and one whole tone overall: the failed press added
        // nothing to what is heard.
        QVERIFY2(sound.AudibleMsBetween(pressed, again) == 0, qPrintable(sound.Describe()));
        ExpectWholeTone(sound.AudibleMs(), sound);
    }

    void playsAgainAfterTheSoundServerRestarted()
    {
        PressListen();
        QVERIFY(WaitFor(kPlaying));
        QVERIFY2(server_.Restart(), qPrintable(server_.Error()));
        // Starts after the restart, as the recording is taken from the sink of the running server.
        Record();
        const qint64 pressed = PressListen();
        QVERIFY2(WaitFor(kPlaying), qPrintable(player()->StateText()));
        QVERIFY(WaitFor(kStopped));
        const Sound sound = recorder_.Stop();
        ExpectWholeTone(sound.AudibleMs(), sound);
        ExpectPlayingOnlyOverSound(sound, pressed);
    }

    void withoutASoundServerItSaysSo()
    {
        QVERIFY(server_.Stop());
        const qint64 pressed = PressListen();
        QVERIFY2(WaitFor(QStringLiteral("无法播放 没有声音输出")), qPrintable(player()->StateText()));
        QCOMPARE(ShownAt(kPlaying, pressed), -1);
        // Brings the server back for this case's second half and for the cases that follow.
        QVERIFY2(server_.Start(), qPrintable(server_.Error()));
        Record();
        PressListen();
        QVERIFY(WaitFor(kPlaying));
        QVERIFY(WaitFor(kStopped));
        const Sound sound = recorder_.Stop();
        ExpectWholeTone(sound.AudibleMs(), sound);
    }

    void aLateHostShowsConnectingUntilSoundComes()
    {
        StandinService::Reply late{200, "audio/mpeg", StandinService::Tone()};
        // Held back 10 s; the checks below ask for 9 s, leaving a second for inexact timing.
        late.delayMs = 10000;
        service_.SetPage(LinkPath(), late);
        Record();
        const qint64 pressed = PressListen();
        // Five seconds is half the delay, so the text must show while the host is still silent.
        QVERIFY(WaitFor(QStringLiteral("正在连接"), 5000));
        // Longer than the usual 20 s, of which the delay alone would use up half.
        QVERIFY(WaitFor(kPlaying, 30000));
        QVERIFY(WaitFor(kStopped));
        const Sound sound = recorder_.Stop();
        QVERIFY2(sound.FirstAudibleMs() >= pressed + 9000, qPrintable(sound.Describe()));
        // A text that never showed gives -1 and fails here too.
        QVERIFY2(ShownAt(kPlaying, pressed) >= pressed + 9000, "正在播放 during the wait");
        ExpectPlayingOnlyOverSound(sound, pressed);
        ExpectWholeTone(sound.AudibleMs(), sound);
    }

    void aDownloadCutOffPlaysWhatCameThenSaysSo()
    {
        // The reply promises the tone but is cut off on the way, so the player has to play out
        // what it got before it reports the break.
        service_.SetPage(LinkPath(), {200, "audio/mpeg", StandinService::Tone(), {}, StandinService::Conduct::Cut});
        Record();
        const qint64 pressed = PressListen();
        QVERIFY2(WaitFor(QStringLiteral("已停止 下载中断")), qPrintable(player()->StateText()));
        const Sound sound = recorder_.Stop();
        // Half the file is about half the tone.
        QVERIFY2(sound.AudibleMs() >= kTone / 2 - 600 && sound.AudibleMs() <= kTone / 2 + 300,
                 qPrintable(sound.Describe()));
        ExpectPlayingOnlyOverSound(sound, pressed);
    }

    void theVolumeIsTheDesktopStreams()
    {
        QCOMPARE(player()->Volume(), MediaPlayer::kInitialVolume);
        PressListen();
        QVERIFY(WaitFor(kPlaying));
        const auto stream = LumiqoStream();
        QVERIFY2(stream, "no stream named Lumiqo on the sound server");
        QCOMPARE(stream->properties.value(QStringLiteral("media.role")), QStringLiteral("music"));
        QCOMPARE(stream->properties.value(QStringLiteral("application.icon_name")),
                 QStringLiteral("org.lumiqo.Lumiqo"));
        QCOMPARE(stream->volumePercent, 50);
        // Both ends of the range, then back to the middle. A stream that is not found counts as
        // -1, so even the check for 0 cannot pass without one.
        for (int volume : {0, 100, 50}) {
            player()->SetVolume(volume);
            QTRY_COMPARE(LumiqoStream().value_or(DesktopStream{}).volumePercent, volume);
        }
        // Moved by the desktop, the slider follows.
        QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("set-sink-input-volume"),
                                                    QString::number(stream->index), QStringLiteral("30%")});
        // The change travels through the sound server to the player, so it is waited for rather
        // than read at once.
        QTRY_COMPARE(player()->Volume(), 30);
        player()->SetVolume(MediaPlayer::kInitialVolume);
    }
};

LUMIQO_GUI_TEST_MAIN(ListeningTest)
#include "ListeningTest.moc"
