#include "tests/support/GuiTest.h"

#include "app/Application.h"
#include "program/ShellScope.h"

#include <QAbstractButton>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace lumiqo::test {

int RunGuiTest(int argc, char** argv, QObject* testObject, bool linksEngine)
{
    // A test program that links the browser module starts its engine with it,
    // and asks, as any program that links the engine, for the shared OpenGL
    // context before the application exists.
    if (linksEngine)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Application app(argc, argv);
    ShellScope shell;
    return QTest::qExec(testObject, argc, argv);
}

void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QImage Shown(QWidget* control) { return control->grab().toImage().convertToFormat(QImage::Format_RGB32); }

QImage StretchedToBox(const QPixmap& picture, const QSize& box)
{
    return picture.toImage()
        .scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

bool ClickThroughDisplay(QWidget* control)
{
    if (!control)
        return false;
    const QPoint middle = control->mapToGlobal(control->rect().center());
    // Without --sync: it waits for the pointer to move, and a pointer already
    // there (a second click on the same button) keeps it waiting. The X
    // server takes the move and the click in order anyway.
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y()),
                              QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

bool HasChinese(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

bool WaitPastTimersDueWithin(int ms)
{
    QTimer after;
    after.setSingleShot(true);
    after.setTimerType(Qt::PreciseTimer);
    QSignalSpy fired(&after, &QTimer::timeout);
    after.start(ms + ms / 10 + 1);
    return fired.wait(60000);
}

void SaveScreenshot(QWidget* window, const QString& name)
{
    const QDir dir(QStringLiteral(LUMIQO_SCREENSHOT_DIR));
    dir.mkpath(QStringLiteral("."));
    // From the screen, not from the widget: what the display really shows,
    // browser panes included.
    const QRect frame = window->frameGeometry();
    auto grab = [&] { return window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()); };
    // Wait for the display to settle: browser panes paint a little later. A
    // display that never settles is saved as it is at the end.
    QImage shot = grab().toImage();
    [[maybe_unused]] const bool settled = QTest::qWaitFor(
        [&] {
            // Settled means unchanged this long: nothing tells that a pane has painted.
            QTest::qWait(150);
            const QImage next = grab().toImage();
            const bool settled = next == shot;
            shot = next;
            return settled;
        },
        3000);
    QVERIFY2(shot.save(dir.filePath(name + QStringLiteral(".png"))), qPrintable(name));
}

BoxAnswerer::BoxAnswerer(QMessageBox::StandardButton answer) : answer_(answer)
{
    connect(&timer_, &QTimer::timeout, this, &BoxAnswerer::Poll);
    timer_.start(20);
}

void BoxAnswerer::Poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    SeenBox seen;
    seen.text = box->text();
    seen.title = box->windowTitle();
    seen.hasIcon = box->icon() != QMessageBox::NoIcon;
    for (QAbstractButton* button : box->buttons())
        seen.buttons << button->text();
    boxes_.push_back(seen);
    emit Answered(seen);
    QAbstractButton* button = box->button(answer_);
    if (!button)
        button = box->buttons().value(0);
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace lumiqo::test
