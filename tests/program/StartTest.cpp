// How the program starts, or refuses to: the platform it picks from the
// session, options it does not know, and a session without a display. The
// built program is started as the user starts it, and so is the demo, which
// must start in every way as the program does.
#include "program/Platform.h"
#include "tests/support/GuiTest.h"

#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <csignal>

using namespace lumiqo;

namespace {

using Variables = QMap<QString, QString>;

// A session's variables over the test's own; an empty value removes one.
QProcessEnvironment Session(const Variables& variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LUMIQO_DEBUG"));
    for (auto it = variables.begin(); it != variables.end(); ++it) {
        if (it.value().isEmpty())
            environment.remove(it.key());
        else
            environment.insert(it.key(), it.value());
    }
    return environment;
}

QString Program(const QString& name) { return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name; }

// The program and the demo, which differ only in the service they ask.
const char* const kPrograms[] = {"lumiqo", "lumiqo-demo"};

// Adds a row for each program, named after it, with the program's name as
// its first column ("program").
template <typename AddColumns>
void ForEachProgram(const char* row, AddColumns addColumns)
{
    for (const char* program : kPrograms)
        addColumns(QTest::addRow("%s: %s", program, row) << QString::fromLatin1(program));
}

// A session bus of the test's own, as every desktop session has one (Qt's
// GNOME theme says so on stderr when there is none).
class SessionBus {
public:
    SessionBus()
    {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (daemon_.waitForStarted() && daemon_.waitForReadyRead(10000))
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~SessionBus()
    {
        daemon_.terminate();
        daemon_.waitForFinished();
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    QString Address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

}  // namespace

Q_DECLARE_METATYPE(PlatformChoice)

class StartTest : public QObject {
    Q_OBJECT

private slots:
    void platformIsChosenFromTheSession_data()
    {
        QTest::addColumn<QByteArray>("qpaPlatform");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<PlatformChoice>("choice");
        const QByteArray none;
        QTest::newRow("X session") << none << QByteArray(":0") << none << QStringList() << PlatformChoice::Xcb;
        QTest::newRow("Wayland session with Xwayland")
            << none << QByteArray(":0") << QByteArray("wayland-0") << QStringList() << PlatformChoice::Xcb;
        QTest::newRow("Wayland only") << none << none << QByteArray("wayland-0") << QStringList()
                                      << PlatformChoice::Wayland;
        QTest::newRow("empty DISPLAY") << none << QByteArray("") << QByteArray("wayland-0") << QStringList()
                                       << PlatformChoice::Wayland;
        QTest::newRow("no display") << none << none << none << QStringList() << PlatformChoice::NoDisplay;
        QTest::newRow("QT_QPA_PLATFORM") << QByteArray("wayland") << QByteArray(":0") << none << QStringList()
                                         << PlatformChoice::UsersOwn;
        QTest::newRow("QT_QPA_PLATFORM without a display")
            << QByteArray("offscreen") << none << none << QStringList() << PlatformChoice::UsersOwn;
        QTest::newRow("-platform") << none << QByteArray(":0") << QByteArray("wayland-0")
                                   << QStringList{QStringLiteral("-platform"), QStringLiteral("wayland")}
                                   << PlatformChoice::UsersOwn;
        QTest::newRow("--platform after another option")
            << none << none << none
            << QStringList{QStringLiteral("-reverse"), QStringLiteral("--platform"), QStringLiteral("xcb")}
            << PlatformChoice::UsersOwn;
        QTest::newRow("-platform without its value")
            << none << QByteArray(":0") << none << QStringList{QStringLiteral("-platform")} << PlatformChoice::Xcb;
        QTest::newRow("-platformtheme is not -platform")
            << none << QByteArray(":0") << none << QStringList{QStringLiteral("-platformtheme"), QStringLiteral("gtk3")}
            << PlatformChoice::Xcb;
    }

    void platformIsChosenFromTheSession()
    {
        QFETCH(QByteArray, qpaPlatform);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QStringList, arguments);
        QFETCH(PlatformChoice, choice);
        // A null value is an unset variable, an empty one a variable set empty.
        const SessionEnvironment environment{qpaPlatform.isNull() ? nullptr : qpaPlatform.constData(),
                                             display.isNull() ? nullptr : display.constData(),
                                             waylandDisplay.isNull() ? nullptr : waylandDisplay.constData()};
        QList<QByteArray> bytes{QByteArrayLiteral("lumiqo")};
        for (const QString& argument : arguments)
            bytes << argument.toUtf8();
        std::vector<const char*> argv;
        for (const QByteArray& argument : bytes)
            argv.push_back(argument.constData());
        QCOMPARE(ChoosePlatform(environment, int(argv.size()), argv.data()), choice);
    }

    void refusesToStartWithoutAWindow_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Variables>("variables");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        const Variables noDisplay{{QStringLiteral("DISPLAY"), QString()},
                                  {QStringLiteral("WAYLAND_DISPLAY"), QString()},
                                  {QStringLiteral("QT_QPA_PLATFORM"), QString()}};
        const QString unknown = QStringLiteral("未知选项");
        const QString cannotOpen = QStringLiteral("无法打开窗口");
        ForEachProgram("--bogus", [&](QTestData& row) {
            row << QStringList{QStringLiteral("--bogus")} << Variables() << 2 << unknown;
        });
        ForEachProgram(
            "-x", [&](QTestData& row) { row << QStringList{QStringLiteral("-x")} << Variables() << 2 << unknown; });
        ForEachProgram("unknown after Qt's own", [&](QTestData& row) {
            row << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("-reverse"),
                               QStringLiteral("-stylesheet=a.qss"), QStringLiteral("--bogus")}
                << Variables() << 2 << QStringLiteral("“--bogus”");
        });
        ForEachProgram("-qmljsdebugger takes no separate value", [&](QTestData& row) {
            row << QStringList{QStringLiteral("-qmljsdebugger"), QStringLiteral("port:1")} << Variables() << 2
                << QStringLiteral("“-qmljsdebugger”");
        });
        ForEachProgram("no display", [&](QTestData& row) { row << QStringList() << noDisplay << 1 << cannotOpen; });
        ForEachProgram("no display for the X platform named", [&](QTestData& row) {
            row << QStringList()
                << Variables{{QStringLiteral("DISPLAY"), QString()},
                             {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}}
                << 1 << cannotOpen;
        });
        ForEachProgram("a Wayland platform that cannot be opened", [&](QTestData& row) {
            row << QStringList{QStringLiteral("-platform"), QStringLiteral("wayland")}
                << Variables{{QStringLiteral("DISPLAY"), QString()},
                             {QStringLiteral("QT_QPA_PLATFORM"), QString()},
                             {QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("lumiqo-test-no-such-socket")}}
                << 1 << cannotOpen;
        });
    }

    void refusesToStartWithoutAWindow()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(Variables, variables);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QProcess lumiqo;
        lumiqo.setProcessEnvironment(Session(variables));
        lumiqo.start(Program(program), arguments);
        // A window would keep it running: it ends of itself, and not by a crash.
        QVERIFY(lumiqo.waitForFinished(30000));
        QCOMPARE(lumiqo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(lumiqo.exitCode(), exitCode);
        QVERIFY(lumiqo.readAllStandardOutput().isEmpty());
        const QString err = QString::fromUtf8(lumiqo.readAllStandardError());
        QVERIFY2(err.contains(says), qPrintable(err));
        // Its own Chinese lines only, none of Qt's.
        QVERIFY2(!err.contains(QLatin1String("qt.qpa")) && !err.contains(QLatin1String("Qt platform plugin")),
                 qPrintable(err));
        if (exitCode == 2)
            QVERIFY2(err.contains(QStringLiteral("用法：lumiqo")), qPrintable(err));
    }

    // In a Wayland session with an X display (Xwayland), Lumiqo opens on X
    // and says nothing, whether Qt's Wayland plugin is installed or not.
    void opensOnXInAWaylandSession_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("desktop");
        ForEachProgram("GNOME", [](QTestData& row) { row << QStringLiteral("GNOME"); });
        ForEachProgram("KDE", [](QTestData& row) { row << QStringLiteral("KDE"); });
    }

    void opensOnXInAWaylandSession()
    {
        QFETCH(QString, program);
        QFETCH(QString, desktop);
        // A session has its runtime folder and its bus; without them Qt
        // would say so.
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const SessionBus bus;
        QVERIFY(!bus.Address().isEmpty());
        QProcess lumiqo;
        lumiqo.setProcessEnvironment(
            Session({{QStringLiteral("XDG_RUNTIME_DIR"), runtime.path()},
                     {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address()},
                     {QStringLiteral("QT_QPA_PLATFORM"), QString()},
                     {QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("lumiqo-test-no-such-socket")},
                     {QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")},
                     {QStringLiteral("XDG_CURRENT_DESKTOP"), desktop},
                     {QStringLiteral("XDG_SESSION_DESKTOP"), desktop.toLower()}}));
        lumiqo.start(Program(program));
        QVERIFY(lumiqo.waitForStarted());
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--pid"), QString::number(lumiqo.processId())});
        const bool found = search.waitForFinished(30000) && search.exitCode() == 0;
        const bool stillRunning = lumiqo.state() == QProcess::Running;
        lumiqo.terminate();
        lumiqo.waitForFinished(10000);
        QVERIFY2(found && stillRunning, "the main window did not appear on the X display");
        const QString err = QString::fromUtf8(lumiqo.readAllStandardError());
        QVERIFY2(err.isEmpty(), qPrintable(err));
    }

    // A session bus that takes the connection and never answers holds
    // start-up (Qt's accessibility bridge waits on it before the first
    // window is up): a signal still ends the program, at once.
    void aSignalEndsAStartUpThatHangs_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("signal");
        ForEachProgram("SIGTERM", [](QTestData& row) { row << int(SIGTERM); });
        ForEachProgram("SIGINT", [](QTestData& row) { row << int(SIGINT); });
    }

    void aSignalEndsAStartUpThatHangs()
    {
        QFETCH(QString, program);
        QFETCH(int, signal);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray path = folder.filePath(QStringLiteral("bus")).toLocal8Bit();
        const int bus = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        QVERIFY(bus >= 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        QVERIFY(::bind(bus, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        QVERIFY(::listen(bus, 8) == 0);
        QProcess lumiqo;
        lumiqo.setProcessEnvironment(
            Session({{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + path},
                     {QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1")}}));
        lumiqo.start(Program(program));
        QVERIFY(lumiqo.waitForStarted());
        // Signalled once it has come to the bus, which then keeps it waiting.
        QSocketNotifier knock(qintptr(bus), QSocketNotifier::Read);
        int connection = -1;
        connect(&knock, &QSocketNotifier::activated, &knock, [bus, &connection] {
            if (connection < 0)
                connection = ::accept4(bus, nullptr, nullptr, SOCK_CLOEXEC);
        });
        QTest::qWaitFor([&] { return connection >= 0 || lumiqo.state() != QProcess::Running; }, 30000);
        knock.setEnabled(false);
        const bool cameToTheBus = connection >= 0;
        ::kill(pid_t(lumiqo.processId()), signal);
        // Well within the time a running event loop is given to answer.
        const bool ended = lumiqo.waitForFinished(4000);
        if (!ended)
            lumiqo.kill();
        lumiqo.waitForFinished();
        if (connection >= 0)
            ::close(connection);
        ::close(bus);
        QVERIFY2(cameToTheBus, "the program never asked the session bus");
        QVERIFY2(ended, "still running after the signal");
        // Ended by the signal, as a program that catches none.
        QCOMPARE(lumiqo.exitStatus(), QProcess::CrashExit);
        QCOMPARE(lumiqo.exitCode(), signal);
    }
};

LUMIQO_GUI_TEST_MAIN(StartTest)
#include "StartTest.moc"
