// What a Chinese desktop shows of Lumiqo: window titles as the window
// manager reads them from the X server, Qt's built-in texts in Chinese, and a
// focus indication on every control that takes the focus.
#include "platform/MediaPlayer.h"
#include "tests/support/GuiTest.h"
#include "ui/Forms.h"
#include "ui/info/QQ.h"
#include "ui/info/help.h"
#include "ui/info/kongjian.h"
#include "ui/info/weixin.h"
#include "ui/main/Form1.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace lumiqo;

namespace {

// A window property as the X server holds it, read by another X client.
QString XProperty(const QString& windowId, const QString& property)
{
    QProcess xprop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    xprop.setProcessEnvironment(environment);
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-notype"), QStringLiteral("-id"), windowId, property});
    if (!xprop.waitForFinished(10000))
        return QStringLiteral("<xprop did not finish>");
    // PROPERTY = "value"
    const QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const QRegularExpressionMatch value = QRegularExpression(QStringLiteral("= \"(.*)\"$")).match(line);
    return value.hasMatch() ? value.captured(1) : line;
}

QString XProperty(QWidget* window, const QString& property)
{
    return XProperty(QString::number(window->winId()), property);
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void titlesReadExactlyOnTheServer_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("title");
        QTest::newRow("main window") << "Form1" << QStringLiteral("Lumiqo 可免费添加QQ背景音乐");
        QTest::newRow("help") << "help" << QStringLiteral("帮助");
        QTest::newRow("tutorial") << "kongjian" << QStringLiteral("QQ空间添加音乐的方法 3步");
        QTest::newRow("QQ") << "QQ" << QStringLiteral("添加QQ");
        QTest::newRow("WeChat") << "weixin" << QStringLiteral("添加微信");
    }

    void titlesReadExactlyOnTheServer()
    {
        QFETCH(QString, which);
        QFETCH(QString, title);
        QWidget* window = nullptr;
        if (which == QLatin1String("Form1")) {
            forms::Form1().Show();
            window = &*forms::Form1();
        } else if (which == QLatin1String("help")) {
            forms::help().Show();
            window = &*forms::help();
        } else if (which == QLatin1String("kongjian")) {
            forms::kongjian().Show();
            window = &*forms::kongjian();
        } else if (which == QLatin1String("QQ")) {
            forms::QQ().Show();
            window = &*forms::QQ();
        } else {
            forms::weixin().Show();
            window = &*forms::weixin();
        }
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(XProperty(window, QStringLiteral("_NET_WM_NAME")), title);
        QCOMPARE(XProperty(window, QStringLiteral("WM_NAME")), title);
    }

    // Under any locale, UTF-8 or not, both title properties read right.
    void titlesReadRightInEveryLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << QStringLiteral("C");
        QTest::newRow("POSIX") << QStringLiteral("POSIX");
        QTest::newRow("C.UTF-8") << QStringLiteral("C.UTF-8");
    }

    void titlesReadRightInEveryLocale()
    {
        QFETCH(QString, locale);
        QProcess lumiqo;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), locale);
        environment.insert(QStringLiteral("LANG"), locale);
        lumiqo.setProcessEnvironment(environment);
        lumiqo.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lumiqo"));
        QVERIFY(lumiqo.waitForStarted());
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--pid"), QString::number(lumiqo.processId())});
        const bool found = search.waitForFinished(30000);
        const QString window = QString::fromLatin1(search.readAllStandardOutput()).split(QLatin1Char('\n')).value(0);
        const QString name = XProperty(window, QStringLiteral("WM_NAME"));
        const QString netName = XProperty(window, QStringLiteral("_NET_WM_NAME"));
        lumiqo.terminate();
        lumiqo.waitForFinished(10000);
        QVERIFY2(found && !window.isEmpty(), "the main window did not appear");
        QCOMPARE(name, QStringLiteral("Lumiqo 可免费添加QQ背景音乐"));
        QCOMPARE(netName, QStringLiteral("Lumiqo 可免费添加QQ背景音乐"));
    }

    void commandLineAnswersWithoutAWindow_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("says");
        QTest::newRow("--help") << QStringLiteral("--help") << QStringLiteral("用法：lumiqo [选项]");
        QTest::newRow("-h") << QStringLiteral("-h") << QStringLiteral("显示版本信息并退出");
        QTest::newRow("--version") << QStringLiteral("--version") << QStringLiteral("Lumiqo 1.0");
        QTest::newRow("-v") << QStringLiteral("-v") << QStringLiteral("Lumiqo 1.0");
    }

    void commandLineAnswersWithoutAWindow()
    {
        QFETCH(QString, option);
        QProcess lumiqo;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No display to open a window on, and a locale that is not UTF-8.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        lumiqo.setProcessEnvironment(environment);
        lumiqo.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lumiqo"), {option});
        QVERIFY(lumiqo.waitForFinished(10000));
        QCOMPARE(lumiqo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(lumiqo.exitCode(), 0);
        QFETCH(QString, says);
        const QString out = QString::fromUtf8(lumiqo.readAllStandardOutput());
        QVERIFY2(out.contains(says), qPrintable(out));
        QVERIFY(lumiqo.readAllStandardError().isEmpty());
    }

    // Docks and task bars find the desktop entry, and with it the icon, by
    // the window's class.
    void windowClassMatchesTheDesktopEntry()
    {
        forms::Form1().Show();
        QVERIFY(QTest::qWaitForWindowExposed(&*forms::Form1()));
        // WM_CLASS = "instance", "class"
        const QString windowClass =
            XProperty(&*forms::Form1(), QStringLiteral("WM_CLASS")).split(QStringLiteral("\", \"")).last();
        QFile entry(QStringLiteral(LUMIQO_SOURCE_DIR "/resources/desktop/org.lumiqo.Lumiqo.desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(entry.readAll());
        const QRegularExpressionMatch startupClass =
            QRegularExpression(QStringLiteral("^StartupWMClass=(.*)$"), QRegularExpression::MultilineOption)
                .match(text);
        QVERIFY(startupClass.hasMatch());
        QCOMPARE(windowClass, startupClass.captured(1));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.lumiqo.Lumiqo"));
    }

    void messageBoxTitleReadsExactly()
    {
        forms::Form1().Show();
        QString netName;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(QTest::qWaitForWindowExposed(box));
            netName = XProperty(box, QStringLiteral("_NET_WM_NAME"));
            // Clicked, not reached by its mnemonic: that needs the box to be
            // the active window, which other programs' windows may prevent.
            QTest::mouseClick(qobject_cast<QMessageBox*>(box)->button(QMessageBox::No), Qt::LeftButton);
        });
        QTest::mouseClick(forms::Form1()->Command2, Qt::LeftButton);
        QCOMPARE(netName, QStringLiteral("警告"));
    }

    void textBoxMenuIsChinese()
    {
        QLineEdit* text = forms::Form1()->Text1;
        text->setText(QStringLiteral("晴天"));
        std::unique_ptr<QMenu> menu(text->createStandardContextMenu());
        QStringList entries;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                entries << action->text();
        }
        QVERIFY(entries.size() >= 6);
        for (const QString& entry : entries)
            QVERIFY2(test::HasChinese(entry), qPrintable(entries.join(QLatin1Char('|'))));
    }

    void standardDialogButtonsAreChinese()
    {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("标题"), QStringLiteral("文本"),
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
        for (QAbstractButton* button : box.buttons())
            QVERIFY2(test::HasChinese(button->text()), qPrintable(button->text()));
    }

    void playerBarShowsTheFocus()
    {
        forms::Form1().Show();
        Form1* form1 = &*forms::Form1();
        QVERIFY(QTest::qWaitForWindowExposed(form1));
        form1->activateWindow();
        form1->Command4->setFocus();
        QTRY_VERIFY(!form1->wm1->hasFocus());
        const QImage without = test::Shown(form1->wm1);
        // Tab from the button before it in the cycle, as a user would.
        form1->Command3->setFocus();
        QTest::keyClick(form1->Command3, Qt::Key_Tab);
        QTRY_VERIFY(form1->wm1->hasFocus());
        const QImage with = test::Shown(form1->wm1);
        QVERIFY2(test::ShareAlike(without, with) < 0.98, "the bar looks the same with and without the focus");
        // The mark runs round the edge; the controls inside stay as they were.
        const QRect inside = QRect(QPoint(0, 0), with.size()).adjusted(4, 4, -4, -4);
        QCOMPARE(without.copy(inside), with.copy(inside));
    }
};

LUMIQO_GUI_TEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
