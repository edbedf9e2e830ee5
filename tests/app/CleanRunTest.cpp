// A whole search, resolution and playback in a program of its own, with a
// private home folder: the program leaves no files behind but what the
// libraries below it write of their own accord, and prints nothing on
// stderr in a normal run.
#include "tests/support/GuiTest.h"
#include "tests/support/SinkRecorder.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Written below Lumiqo, not by it (README, "Files"): the platform's shader
// caches, Qt's and Mesa's, which belong to the user's cache folder and are
// left to the platform; GStreamer's plugin registry and PulseAudio's client
// cookie, which Lumiqo cannot stop without losing playback.
const QStringList kLibraryFiles = {
    QStringLiteral(R"(\.cache/gstreamer-1\.0/registry\.[^/]+\.bin)"),
    QStringLiteral(R"(\.config/pulse/cookie)"),
    QStringLiteral(R"(\.cache/([^/]+/)?qtshadercache-[^/]+/.+)"),
    QStringLiteral(R"(\.cache/mesa_shader_cache[^/]*/.+)"),
};

// Lines the test machine itself causes: the engine says so when it runs
// without its sandbox, as it must when the tests run as root; Qt says so
// when the display server has no shared memory left to give (a container's
// small /dev/shm, shared with the engine), and then draws through the socket.
const QStringList kEnvironmentLines = {
    QStringLiteral(R"(Sandboxing disabled by user\.)"),
    QStringLiteral(R"(qt\.qpa\.xcb: xcb_shm_create_segment\(\) failed for size \d+)"),
    QStringLiteral(R"(qt\.qpa\.xcb: shmget\(\) failed \(\d+: [^)]*\) for size \d+)"),
};

bool MatchesAny(const QString& text, const QStringList& patterns)
{
    return std::any_of(patterns.begin(), patterns.end(), [&](const QString& pattern) {
        return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
    });
}

}  // namespace

class CleanRunTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    QString stdout_;
    QStringList stderr_;

private slots:
    void initTestCase()
    {
        if (lumiqo::test::SinkRecorder::SinkName().isEmpty())
            QSKIP("no PulseAudio sink to play into");
        QVERIFY(home_.isValid());
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home_.path());
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            environment.remove(QString::fromLatin1(variable));
        environment.remove(QStringLiteral("LUMIQO_DEBUG"));
        probe.setProcessEnvironment(environment);
        probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/road_probe"));
        QVERIFY(probe.waitForFinished(120000));
        stdout_ = QString::fromUtf8(probe.readAllStandardOutput());
        stderr_ = QString::fromUtf8(probe.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
                 qPrintable(stdout_ + stderr_.join(QLatin1Char('\n'))));
        QVERIFY2(stdout_.contains(QStringLiteral("walked the whole road")), qPrintable(stdout_));
    }

    void leavesNoFilesOfItsOwn()
    {
        QStringList left;
        QDirIterator files(home_.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext())
            left << QDir(home_.path()).relativeFilePath(files.next());
        QStringList unexpected;
        for (const QString& file : left) {
            if (!MatchesAny(file, kLibraryFiles))
                unexpected << file;
        }
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char(' '))));
    }

    void printsNothingOnStderr()
    {
        QStringList unexpected;
        for (const QString& line : stderr_) {
            if (!MatchesAny(line, kEnvironmentLines))
                unexpected << line;
        }
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char('\n'))));
    }
};

LUMIQO_GUI_TEST_MAIN(CleanRunTest)
#include "CleanRunTest.moc"
