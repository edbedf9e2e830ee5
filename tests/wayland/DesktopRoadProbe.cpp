// Lumiqo against the stand-in on a Wayland compositor, natively or through
// its Xwayland: a search, a song chosen, its link copied with "一键复制" and
// read back by the reader programs given on the command line, one per
// argument (run with /bin/sh -c, the link expected on their stdout), then
// the clearing box answered no. Each message box met must show its title in
// full. Prints the longest time no window of Lumiqo's was exposed, then quits.
//   lumiqo-desktop-road-probe [--copy-refused] READER...
// --copy-refused: the compositor is expected to refuse the copy (another
// program holds the clipboard, and the probe's clicks carry no input serial
// newer than its copy): the box must say so, and no reader may read the link.
#include "app/Application.h"
#include "program/Startup.h"
#include "tools/road/Road.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using namespace lumiqo;

constexpr int kTimeoutMs = 60000;

void Say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Watches every top-level window of the process: the longest stretch during
// which none was exposed, once the first one was.
class GapWatch : public QObject {
public:
    GapWatch() { qApp->installEventFilter(this); }
    double LongestMs() const { return longestNs_ / 1e6; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // The type first: the object may be half destroyed for other events.
        if ((type == QEvent::Expose || type == QEvent::Hide || type == QEvent::Show) && watched->isWindowType()) {
            // On X a window is on screen once mapped, which its exposure tells.
            // On Wayland only its first frame puts it there, which Qt paints
            // and hands over while handling the exposure: it counts after.
            // A hidden window goes at once.
            QTimer::singleShot(0, this, [this] { Update(); });
            if (type == QEvent::Hide || !onWayland_)
                Update(type == QEvent::Hide ? static_cast<QWindow*>(watched) : nullptr);
            if (type == QEvent::Hide && watched == mainWindow_ && !AnyExposed(mainWindow_))
                ++mainLeftAlone_;
        }
        return false;
    }

    // The main window, whose hiding is watched from now on.
    void WatchMainWindow(QWindow* window) { mainWindow_ = window; }
    // How often the main window was hidden with no other window on screen.
    int MainLeftAlone() const { return mainLeftAlone_; }

private:
    static bool AnyExposed(QWindow* leaving)
    {
        const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
        return std::any_of(windows.begin(), windows.end(), [leaving](QWindow* window) {
            return window != leaving && window->isVisible() && window->isExposed();
        });
    }

    void Update(QWindow* leaving = nullptr)
    {
        const bool any = AnyExposed(leaving);
        if (any && gapOpen_) {
            longestNs_ = std::max(longestNs_, clock_.nsecsElapsed() - gapStartNs_);
            gapOpen_ = false;
        } else if (!any && seen_ && !gapOpen_) {
            gapStartNs_ = clock_.nsecsElapsed();
            gapOpen_ = true;
        }
        seen_ = seen_ || any;
        if (!clock_.isValid())
            clock_.start();
    }

    const bool onWayland_ = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    QPointer<QWindow> mainWindow_;
    int mainLeftAlone_ = 0;
    QElapsedTimer clock_;
    bool seen_ = false;
    bool gapOpen_ = false;
    qint64 gapStartNs_ = 0;
    qint64 longestNs_ = 0;
};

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

// A message box as it stood on screen when answered.
struct SeenBox {
    QString text;
    bool titleFits = false;
    bool dialogHints = false;
    bool active = false;
};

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

// A dialog's frame: a title and a close button, neither minimise nor
// maximise asked for (a compositor or window manager that decorates goes by
// these; the frame Qt 6.4 draws itself on Wayland shows all three buttons
// whatever they say).
bool DialogHints(const QMessageBox& box)
{
    const Qt::WindowFlags flags = box.windowHandle()->flags();
    Say(QStringLiteral("box \"%1\" flags: 0x%2").arg(box.windowTitle()).arg(uint(flags), 0, 16));
    return (flags & Qt::WindowType_Mask) == Qt::Dialog && flags.testFlag(Qt::WindowTitleHint) &&
           flags.testFlag(Qt::WindowCloseButtonHint) && !flags.testFlag(Qt::WindowMinimizeButtonHint) &&
           !flags.testFlag(Qt::WindowMaximizeButtonHint);
}

// Whether the box's title reads in full in the frame around it. Natively on
// Wayland with no decorations from the compositor, Qt draws the frame: the
// title centred across the whole bar (in the application's font at 14 px,
// laid out first in the font as it is) and cut where the three buttons at
// the right begin, 5 px short of them (18 px each, 5 px apart, 8 px from the
// edge). Elsewhere the compositor or the window manager draws it, and fits
// it as it may.
bool TitleFits(const QMessageBox& box)
{
    const QWindow* window = box.windowHandle();
    const QMargins frame = window->frameMargins();
    const bool drawnByQt = QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && frame.top() > 0;
    const int frameWidth = box.width() + frame.left() + frame.right();
    QFont drawn = QGuiApplication::font();
    drawn.setPixelSize(14);
    const qreal titleWidth = std::max(QFontMetricsF(QGuiApplication::font()).horizontalAdvance(box.windowTitle()),
                                      QFontMetricsF(drawn).horizontalAdvance(box.windowTitle()));
    const qreal titleRight = (frameWidth + titleWidth) / 2;
    const int titleEnd = frameWidth - 8 - 3 * 18 - 2 * 5 - 5;
    Say(QStringLiteral("box \"%1\": %2 px wide in its frame, title %3 px, drawn %4, ends at %5 of %6")
            .arg(box.windowTitle())
            .arg(frameWidth)
            .arg(titleWidth, 0, 'f', 1)
            .arg(drawnByQt ? QStringLiteral("by Qt") : QStringLiteral("outside"))
            .arg(titleRight, 0, 'f', 1)
            .arg(titleEnd));
    return !drawnByQt || titleRight <= titleEnd;
}

// Clicks the button, answers the box it opens with the standard button
// given once the box is on screen, and tells what it showed.
SeenBox Answer(QPushButton* opener, QMessageBox::StandardButton press)
{
    SeenBox seen;
    QTimer answer;
    QElapsedTimer shown;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
            return;
        // The box comes up active, so that Enter answers it; a box that never
        // does is answered all the same, and told.
        if (!shown.isValid())
            shown.start();
        seen.active = box->isActiveWindow();
        if (!seen.active && shown.elapsed() < kTimeoutMs)
            return;
        answer.stop();
        if (!seen.active)
            Say(QStringLiteral("box \"%1\" never became active").arg(box->text()));
        seen.text = box->text();
        seen.titleFits = TitleFits(*box);
        seen.dialogHints = DialogHints(*box);
        box->button(press)->click();
    });
    answer.start(50);
    // The box runs its own loop: the click returns once it is answered.
    QTest::mouseClick(opener, Qt::LeftButton);
    answer.stop();
    Say(QStringLiteral("box: ") + seen.text);
    return seen;
}

bool Walk(Road& road, const QStringList& readers, bool copyRefused, GapWatch& gaps)
{
    Form1* form1 = &*forms::Form1();
    if (!QTest::qWaitForWindowExposed(form1, kTimeoutMs))
        return false;
    gaps.WatchMainWindow(form1->windowHandle());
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
    if (gaps.MainLeftAlone() > 0) {
        Say(QStringLiteral("the main window went before the selection window was on screen"));
        return false;
    }
    if (!ActiveWithFocus(&*forms::Form2(), nullptr, QStringLiteral("list")))
        return false;
    Say(QStringLiteral("step: choose"));
    if (!road.Resolve()) {
        Say(road.Failure());
        return false;
    }
    if (!QTest::qWaitForWindowExposed(form1, kTimeoutMs))
        return false;
    const QString link = form1->Text2->text();
    Say(QStringLiteral("link: ") + link);
    // Back where the user left it: the search was begun with a click on
    // "确定", which keeps the focus.
    if (!ActiveWithFocus(form1, form1->Command1, QStringLiteral("back")))
        return false;

    Say(QStringLiteral("step: copy"));
    const SeenBox copied = Answer(form1->Command3, QMessageBox::Ok);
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
    const SeenBox cleared = Answer(form1->Command2, QMessageBox::No);
    const bool linkKept = form1->Text2->text() == link;
    if (!linkKept)
        Say(QStringLiteral("the link went with the clearing box answered no"));
    return copyToldRight && copied.titleFits && copied.dialogHints && copied.active &&
           cleared.text == QStringLiteral("慎重选择清空") && cleared.titleFits && cleared.dialogHints &&
           cleared.active && linkKept;
}

}  // namespace

int main(int argc, char** argv)
{
    Application app(argc, argv);
    QStringList readers;
    bool copyRefused = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--copy-refused") == 0)
            copyRefused = true;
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
        if (Walk(road, readers, copyRefused, gaps))
            Say(QStringLiteral("walked the whole road"));
        else
            code = 1;
        Say(QStringLiteral("longest_without_window_ms %1").arg(gaps.LongestMs(), 0, 'f', 1));
        QCoreApplication::quit();
    });
    const int ended = RunApplication(app);
    return code ? code : ended;
}
