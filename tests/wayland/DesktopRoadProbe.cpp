// Lumiqo against the stand-in on a Wayland compositor, natively or through
// its Xwayland: a search, a song chosen, its link copied with "一键复制" and
// read back by the reader programs given on the command line, one per
// argument (run with /bin/sh -c, the link expected on their stdout), then
// the clearing box answered no. Each message box met must show its title in
// full on the compositor's screen, where Qt draws its frame. Prints the
// longest time no window of Lumiqo's was exposed, then quits.
//   lumiqo-desktop-road-probe [--copy-refused] [--screen DISPLAY WINDOW [--over-main] [--shots DIR]] READER...
// --copy-refused: the compositor is expected to refuse the copy (another
// program holds the clipboard, and the probe's clicks carry no input serial
// newer than its copy): the box must say so, and no reader may read the link.
// --screen: the compositor shows its output in that window of that X display
// (it runs nested there), where the boxes' titles are read. A Wayland client
// cannot learn where its windows are: the picture tells.
// --over-main: each box must lie over the main window on that screen.
// --shots: the picture of each box over the main window is kept there, and
// of each box's title bar beside its title in full.
#include "app/Application.h"
#include "program/Startup.h"
#include "tests/wayland/BoxAnswer.h"
#include "tests/wayland/CompositorScreen.h"
#include "tests/wayland/Probe.h"
#include "tests/wayland/TitleCheck.h"
#include "tests/wayland/WindowGaps.h"
#include "tools/road/Road.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using namespace lumiqo;
using namespace lumiqo::probe;

// Runs a reader while this process keeps answering for the clipboard.
QString Read(const QString& reader)
{
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), reader});
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("(no answer)");
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Waits for the window to be the active one with the keyboard focus in
// `focus`, or on any of its widgets when null; says which step missed it.
bool ActiveWithFocus(QWidget* window, QWidget* focus, const QString& step)
{
    const bool held = QTest::qWaitFor(
        [&] {
            QWidget* has = QApplication::focusWidget();
            return window->isActiveWindow() && (focus ? focus->hasFocus() : has && window->isAncestorOf(has));
        },
        kTimeoutMs);
    if (!held) {
        QWidget* has = QApplication::focusWidget();
        Say(QStringLiteral("%1: %2 not active with the focus where expected (focus on %3)")
                .arg(step, window->objectName(), has ? has->objectName() : QStringLiteral("nothing")));
    }
    return held;
}

bool Walk(Road& road, const QStringList& readers, bool copyRefused, GapWatch& gaps, const Watch& watch)
{
    Form1* form1 = &*forms::Form1();
    if (!QTest::qWaitForWindowExposed(form1, kTimeoutMs))
        return false;
    gaps.WatchHiding(form1->windowHandle());
    if (!ActiveWithFocus(form1, form1->Text1, QStringLiteral("start")))
        return false;
    Say(QStringLiteral("step: list"));
    if (!road.Search(QStringLiteral("qingtian"))) {
        Say(road.Failure());
        return false;
    }
    if (!QTest::qWaitFor([form1] { return !form1->isVisible(); }, kTimeoutMs)) {
        Say(QStringLiteral("the main window stayed on screen during the search"));
        return false;
    }
    // A window that takes another's place on a compositor is on screen
    // before the other goes.
    if (gaps.LeftAlone(form1->windowHandle()) > 0) {
        Say(QStringLiteral("the main window went before the selection window was on screen"));
        return false;
    }
    if (!ActiveWithFocus(&*forms::Form2(), nullptr, QStringLiteral("list")))
        return false;
    const QPointer<QWindow> selection = forms::Form2()->windowHandle();
    gaps.WatchHiding(selection);
    Say(QStringLiteral("step: choose"));
    if (!road.Resolve()) {
        Say(road.Failure());
        return false;
    }
    if (!QTest::qWaitForWindowExposed(form1, kTimeoutMs))
        return false;
    // Unloaded with the link, the selection window leaves the screen only
    // once the main window is on it.
    if (!QTest::qWaitFor([selection] { return !selection || !selection->isVisible(); }, kTimeoutMs)) {
        Say(QStringLiteral("the selection window stayed on screen after the link came"));
        return false;
    }
    if (gaps.LeftAlone(selection) > 0) {
        Say(QStringLiteral("the selection window went before the main window was on screen"));
        return false;
    }
    const QString link = form1->Text2->text();
    Say(QStringLiteral("link: ") + link);
    // Back where the user left it: the search was begun with a click on
    // "确定", which keeps the focus.
    if (!ActiveWithFocus(form1, form1->Command1, QStringLiteral("back")))
        return false;

    Say(QStringLiteral("step: copy"));
    const SeenBox copied = Answer(form1->Command3, QMessageBox::Ok, watch);
    int readLink = 0;
    for (const QString& reader : readers) {
        const QString read = Read(reader);
        Say(QStringLiteral("read by \"%1\": %2").arg(reader, read));
        readLink += read == link ? 1 : 0;
    }
    // The box tells what other programs get: success when every reader
    // pastes the link, failure when none does.
    const bool copyToldRight = copyRefused
                                   ? copied.text == QStringLiteral("音乐连接复制失败 请重试") && readLink == 0
                                   : copied.text == QStringLiteral("音乐连接复制成功") && readLink == readers.size();
    // The clearing box asks first; answered no, the link stays.
    Say(QStringLiteral("step: clear"));
    const SeenBox cleared = Answer(form1->Command2, QMessageBox::No, watch);
    const bool linkKept = form1->Text2->text() == link;
    if (!linkKept)
        Say(QStringLiteral("the link went with the clearing box answered no"));
    // Read once the boxes are gone: a title is seen in full in a window of
    // its own.
    const bool titlesFit = TitleFits(copied, watch) && TitleFits(cleared, watch);
    return copyToldRight && titlesFit && copied.dialogHints && copied.active && copied.overMain &&
           cleared.text == QStringLiteral("慎重选择清空") && cleared.dialogHints && cleared.active &&
           cleared.overMain && linkKept;
}

}  // namespace

int main(int argc, char** argv)
{
    Application app(argc, argv);
    QStringList readers;
    bool copyRefused = false;
    std::optional<Screen> screen;
    Watch watch;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--copy-refused") == 0)
            copyRefused = true;
        else if (std::strcmp(argv[i], "--screen") == 0 && i + 2 < argc) {
            screen.emplace(QByteArray(argv[i + 1]), xcb_window_t(std::strtoul(argv[i + 2], nullptr, 0)));
            watch.screen = &*screen;
            i += 2;
        } else if (std::strcmp(argv[i], "--over-main") == 0)
            watch.overMain = true;
        else if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc)
            watch.shotsDir = QString::fromLocal8Bit(argv[++i]);
        else
            readers << QString::fromLocal8Bit(argv[i]);
    }
    Road road;
    if (!road.UseService())
        return 1;
    GapWatch gaps;
    Say(QStringLiteral("platform: ") + QGuiApplication::platformName());
    int code = 0;
    QTimer::singleShot(0, [&] {
        if (Walk(road, readers, copyRefused, gaps, watch))
            Say(QStringLiteral("walked the whole road"));
        else
            code = 1;
        Say(QStringLiteral("longest_without_window_ms %1").arg(gaps.LongestMs(), 0, 'f', 1));
        if (!gaps.Longest().isEmpty())
            Say(QStringLiteral("longest_without_window: ") + gaps.Longest());
        QCoreApplication::quit();
    });
    const int ended = RunApplication(app);
    return code ? code : ended;
}
