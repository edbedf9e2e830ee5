// Lumiqo started at twice the scale, with a style sheet of the user's own
// (-stylesheet): every window opens wholly on the screen, and the user's
// rules apply beside Lumiqo's frames.
#include "app/Form.h"
#include "tests/support/GuiTest.h"
#include "ui/Forms.h"
#include "ui/info/QQ.h"
#include "ui/info/help.h"
#include "ui/info/kongjian.h"
#include "ui/info/weixin.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace lumiqo;

namespace {

const QColor kUserButtonText(0xc0, 0x10, 0x20);

QWidget* Shown(const QString& which)
{
    if (which == QLatin1String("Form1")) {
        forms::Form1().Show();
        return &*forms::Form1();
    }
    if (which == QLatin1String("Form2")) {
        forms::Form2().Show();
        return &*forms::Form2();
    }
    if (which == QLatin1String("help")) {
        forms::help().Show();
        return &*forms::help();
    }
    if (which == QLatin1String("kongjian")) {
        forms::kongjian().Show();
        return &*forms::kongjian();
    }
    if (which == QLatin1String("QQ")) {
        forms::QQ().Show();
        return &*forms::QQ();
    }
    forms::weixin().Show();
    return &*forms::weixin();
}

}  // namespace

class ScaledStartTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Otherwise the test would prove nothing about scaling.
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    }

    void windowIsPlacedInsideTheArea_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("placed");
        const QRect screen(0, 0, 640, 512);
        QTest::newRow("fits where it is") << QRect(478, 100, 100, 100) << screen << QPoint(478, 100);
        QTest::newRow("touches the far corner") << QRect(540, 412, 100, 100) << screen << QPoint(540, 412);
        QTest::newRow("off the right") << QRect(478, 185, 556, 200) << screen << QPoint(84, 185);
        QTest::newRow("off the bottom") << QRect(10, 400, 100, 200) << screen << QPoint(10, 312);
        QTest::newRow("off both") << QRect(478, 185, 556, 337) << screen << QPoint(84, 175);
        QTest::newRow("off the top left") << QRect(-30, -5, 100, 100) << screen << QPoint(0, 0);
        QTest::newRow("wider than the area") << QRect(234, 56, 796, 300) << screen << QPoint(0, 56);
        QTest::newRow("larger than the area") << QRect(234, 56, 796, 580) << screen << QPoint(0, 0);
        QTest::newRow("area below a panel") << QRect(478, 0, 100, 100) << QRect(0, 32, 640, 480) << QPoint(478, 32);
        QTest::newRow("area on a second screen")
            << QRect(1800, 900, 400, 300) << QRect(1280, 0, 640, 1024) << QPoint(1520, 724);
    }

    void windowIsPlacedInsideTheArea()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, area);
        QFETCH(QPoint, placed);
        QCOMPARE(PlacedInside(frame, area), placed);
    }

    void everyWindowOpensOnTheScreen_data()
    {
        QTest::addColumn<QString>("which");
        for (const char* which : {"Form1", "Form2", "help", "kongjian", "QQ", "weixin"})
            QTest::newRow(which) << QString::fromLatin1(which);
    }

    void everyWindowOpensOnTheScreen()
    {
        QFETCH(QString, which);
        QWidget* window = Shown(which);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect frame = window->frameGeometry();
        const QRect area = window->screen()->availableGeometry();
        // Wholly inside along each side the window fits in; along a side too
        // long for the screen, from the area's near edge.
        if (frame.width() <= area.width())
            QVERIFY2(frame.left() >= area.left() && frame.right() <= area.right(), qPrintable(which));
        else
            QCOMPARE(frame.left(), area.left());
        if (frame.height() <= area.height())
            QVERIFY2(frame.top() >= area.top() && frame.bottom() <= area.bottom(), qPrintable(which));
        else
            QCOMPARE(frame.top(), area.top());
    }

    // The main window's place from the layout lies partly off this screen:
    // it moves in just far enough.
    void mainWindowMovesInNoFartherThanNeeded()
    {
        QWidget* window = Shown(QStringLiteral("Form1"));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect area = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        QVERIFY(478 + frame.width() > area.right() + 1);
        QCOMPARE(frame.right(), area.right());
    }

    void usersStyleSheetAppliesBesideTheFrames()
    {
        Form1* form1 = &*forms::Form1();
        forms::Form1().Show();
        QVERIFY(QTest::qWaitForWindowExposed(form1));
        // The user's rule.
        QCOMPARE(form1->Command1->palette().color(QPalette::ButtonText), kUserButtonText);
        // Lumiqo's frame: a plain border in the palette's mid colour.
        auto* frame = form1->findChild<QGroupBox*>(QStringLiteral("Frame1"));
        QVERIFY(frame);
        const QImage image = frame->grab().toImage();
        QCOMPARE(QColor(image.pixel(0, image.height() / 2)).rgb(), frame->palette().color(QPalette::Mid).rgb());
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QTemporaryDir folder;
    const QString sheet = folder.filePath(QStringLiteral("user.qss"));
    QFile file(sheet);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QStringLiteral("QPushButton { color: %1; }\n").arg(kUserButtonText.name()).toUtf8());
    file.close();
    // As the user would start it: Qt takes its own options off the command
    // line before the test reads what is left.
    const QByteArray sheetPath = QFile::encodeName(sheet);
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(const_cast<char*>("-stylesheet"));
    arguments.push_back(const_cast<char*>(sheetPath.constData()));
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    ScaledStartTest test;
    return lumiqo::test::RunGuiTest(count, arguments.data(), &test, false);
}

#include "ScaledStartTest.moc"
