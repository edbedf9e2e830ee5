// How the program refuses to start: options it does not know, and a session
// without a display. The built program is started as the user starts it.
#include "tests/support/GuiTest.h"

#include <QProcess>
#include <QTest>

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

QString Program() { return QCoreApplication::applicationDirPath() + QStringLiteral("/lumiqo"); }

}  // namespace

class StartTest : public QObject {
    Q_OBJECT

private slots:
    void refusesToStartWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Variables>("variables");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        const Variables noDisplay{{QStringLiteral("DISPLAY"), QString()},
                                  {QStringLiteral("WAYLAND_DISPLAY"), QString()},
                                  {QStringLiteral("QT_QPA_PLATFORM"), QString()}};
        const QString unknown = QStringLiteral("未知选项");
        const QString cannotOpen = QStringLiteral("无法打开窗口");
        QTest::newRow("--bogus") << QStringList{QStringLiteral("--bogus")} << Variables() << 2 << unknown;
        QTest::newRow("-x") << QStringList{QStringLiteral("-x")} << Variables() << 2 << unknown;
        QTest::newRow("unknown after Qt's own")
            << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("-reverse"),
                           QStringLiteral("-stylesheet=a.qss"), QStringLiteral("--bogus")}
            << Variables() << 2 << QStringLiteral("“--bogus”");
        QTest::newRow("-qmljsdebugger takes no separate value")
            << QStringList{QStringLiteral("-qmljsdebugger"), QStringLiteral("port:1")} << Variables() << 2
            << QStringLiteral("“-qmljsdebugger”");
        QTest::newRow("no display") << QStringList() << noDisplay << 1 << cannotOpen;
        QTest::newRow("no display for the X platform named")
            << QStringList()
            << Variables{{QStringLiteral("DISPLAY"), QString()},
                         {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}}
            << 1 << cannotOpen;
        QTest::newRow("a Wayland platform that cannot be opened")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("wayland")}
            << Variables{{QStringLiteral("DISPLAY"), QString()},
                         {QStringLiteral("QT_QPA_PLATFORM"), QString()},
                         {QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("lumiqo-test-no-such-socket")}}
            << 1 << cannotOpen;
    }

    void refusesToStartWithoutAWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Variables, variables);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QProcess lumiqo;
        lumiqo.setProcessEnvironment(Session(variables));
        lumiqo.start(Program(), arguments);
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
};

LUMIQO_GUI_TEST_MAIN(StartTest)
#include "StartTest.moc"
