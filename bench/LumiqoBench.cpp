// Lumiqo's own figures, in real windows against the stand-in at HOST:PORT,
// or one of the program's own for "-":
//   lumiqo-bench typing HOST:PORT    a fresh start: a name typed with real
//                                    keys (through the input method, if one
//                                    runs): the longest stall of the main
//                                    thread meanwhile
//   lumiqo-bench road HOST:PORT N    N search-resolve cycles in one process:
//                                    medians, and memory after 1 and 20
//   lumiqo-bench copy HOST:PORT N    "一键复制" pressed N times for a link of
//                                    the longest length accepted, and for a
//                                    short one: press → success box drawn
//   lumiqo-bench listen HOST:PORT    the main window with the stand-in's MP3
//                                    link in its box, waiting for "试听" to
//                                    be pressed from outside (bench.py):
//                                    prints where the button is
// These print "name value" lines for scripts/bench. For a person to read:
//   lumiqo-bench runs HOST:PORT N    each cycle's search and resolution
//   lumiqo-bench soak HOST:PORT N    the process tree's memory every 20
//                                    cycles (scripts/soak)
// Asserts nothing.
#include "app/Application.h"
#include "bench/Cycles.h"
#include "bench/ProcessMemory.h"
#include "core/MusicService.h"
#include "tools/outside/Median.h"
#include "tools/road/Road.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lumiqo;

using outside::Median;

namespace {

// Seconds on the clock of Qt's "%{time boot}".
double BootSeconds()
{
    QElapsedTimer now;
    now.start();
    return now.msecsSinceReference() / 1e3;
}

// The longest gap between the ticks of a fast timer: how long the event loop
// was kept from running. With LUMIQO_DEBUG set, each gap over 10 ms is told,
// and the user's clicks and the input method's events, on the clock of the
// readiness trace under QT_MESSAGE_PATTERN="%{time boot} %{message}": what
// the main thread was doing then can be read beside them.
class StallMeter : public QObject {
public:
    StallMeter()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (clock_.isValid()) {
                const double gapMs = clock_.nsecsElapsed() / 1e6;
                longest_ = std::max(longest_, gapMs);
                if (tell_ && gapMs > 10) {
                    const double end = BootSeconds();
                    std::fprintf(stderr, "stall %.1f ms from %.3f to %.3f\n", gapMs, end - gapMs / 1e3, end);
                }
            }
            clock_.restart();
        });
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.start(2);
        clock_.start();
        if (tell_)
            qApp->installEventFilter(this);
    }
    double LongestMs() const { return longest_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        if (event->type() == QEvent::MouseButtonPress && event->spontaneous()) {
            std::fprintf(stderr, "click at %.3f\n", BootSeconds());
        } else if (event->type() == QEvent::KeyPress && event->spontaneous()) {
            std::fprintf(stderr, "key \"%s\" at %.3f\n", qPrintable(static_cast<QKeyEvent*>(event)->text()),
                         BootSeconds());
        } else if (event->type() == QEvent::InputMethod) {
            const auto* input = static_cast<QInputMethodEvent*>(event);
            std::fprintf(stderr, "input method \"%s\" \"%s\" at %.3f\n", qPrintable(input->preeditString()),
                         qPrintable(input->commitString()), BootSeconds());
        }
        return false;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    double longest_ = 0;
    const bool tell_ = qEnvironmentVariableIsSet("LUMIQO_DEBUG");
};

// Runs a command (xdotool) while this program's event loop goes on.
bool RunAlongside(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return false;
    loop.exec();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The user clicks into the name box and types a song and its singer through
// the input method, a word at a time ("qingtian", a space to commit 晴天,
// then "zhoujielun" and a space), with real keys through the X server: how
// long the main thread is ever kept from the user's keys meanwhile, the
// typing after the first word's commit included.
int Typing()
{
    Form1* form1 = &*forms::Form1();
    form1->activateWindow();
    if (!QTest::qWaitFor([form1] { return form1->isActiveWindow(); }, 5000))
        return 1;
    const auto type = [](const QString& word) {
        return RunAlongside(QStringLiteral("xdotool"),
                            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("120"), word}) &&
               RunAlongside(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("space")});
    };
    double stall = 0;
    {
        StallMeter meter;
        const QPoint box = form1->Text1->mapToGlobal(form1->Text1->rect().center());
        if (!RunAlongside(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(box.x()), QString::number(box.y()),
                           QStringLiteral("click"), QStringLiteral("1")}) ||
            !type(QStringLiteral("qingtian")) || !type(QStringLiteral("zhoujielun")))
            return 1;
        stall = meter.LongestMs();
    }
    // The input method made the name of it; without one the letters stand.
    QTest::qWait(500);
    std::printf("typing_stall_ms %.1f\ntyped_through_input_method %d\n", stall,
                int(form1->Text1->text() == QStringLiteral("晴天周杰伦")));
    return 0;
}

// Times one press of "一键复制" until the success box has been drawn and the
// event loop is free again (the box's own loop runs then), and closes it.
class CopyTimer : public QObject {
public:
    // Milliseconds from the press to the box drawn, or -1 if none was.
    double Press(QPushButton* button)
    {
        drawnMs_ = -1;
        text_.clear();
        qApp->installEventFilter(this);
        clock_.start();
        // Returns once the box is closed, after the last draw.
        QTest::mouseClick(button, Qt::LeftButton);
        qApp->removeEventFilter(this);
        return text_ == QStringLiteral("音乐连接复制成功") ? drawnMs_ : -1;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Paint && drawnMs_ < 0) {
            text_ = box->text();
            // What is left of this round (the flush to the screen, other
            // windows drawn with it) counts: the next round of the loop ends it.
            QTimer::singleShot(0, box, [this, box] {
                drawnMs_ = clock_.nsecsElapsed() / 1e6;
                box->done(QMessageBox::Ok);
            });
        }
        return false;
    }

private:
    QElapsedTimer clock_;
    double drawnMs_ = -1;
    QString text_;
};

int Copying(int presses)
{
    Form1* form1 = &*forms::Form1();
    form1->activateWindow();
    if (!QTest::qWaitFor([form1] { return form1->isActiveWindow(); }, 5000))
        return 1;
    const QString head = QStringLiteral("http://127.0.0.1:8080/resource/");
    const QString shortLink = head + QStringLiteral("lumiqo/1001.mp3");
    const QString longLink = head + QString(qsizetype(kMaxLinkLength) - head.size() - 4, QLatin1Char('a')) + ".mp3";
    // [link][focus]: with the focus elsewhere, and in the link's box (the
    // user clicked into it to look) so that the press takes the focus from it.
    std::vector<double> times[2][2], paints[2];
    CopyTimer timer;
    // Interleaved, so that all meet the same load.
    for (int i = 0; i < presses; ++i) {
        for (int longest : {0, 1}) {
            for (int focused : {0, 1}) {
                form1->Text2->setText(longest ? longLink : shortLink);
                (focused ? static_cast<QWidget*>(form1->Text2) : form1->Command1)->setFocus();
                QTest::qWait(100);
                // A repaint of the box alone, as a window over it or its
                // activation asks for one.
                QElapsedTimer paint;
                paint.start();
                form1->Text2->repaint();
                paints[longest].push_back(paint.nsecsElapsed() / 1e6);
                const double ms = timer.Press(form1->Command3);
                if (ms < 0)
                    return 1;
                times[longest][focused].push_back(ms);
                QTest::qWait(100);
            }
        }
    }
    std::printf("copy_short_link_ms %.1f\ncopy_longest_link_ms %.1f\n", Median(times[0][0]), Median(times[1][0]));
    std::printf("copy_short_link_from_box_ms %.1f\ncopy_longest_link_from_box_ms %.1f\n", Median(times[0][1]),
                Median(times[1][1]));
    std::printf("paint_short_link_ms %.1f\npaint_longest_link_ms %.1f\n", Median(paints[0]), Median(paints[1]));
    return 0;
}

// Shows the link and where "试听" is, then leaves the presses, and the
// listening, to the caller: the run ends when it is told to.
int Listening(const QString& host)
{
    Form1* form1 = &*forms::Form1();
    form1->Text2->setText(QStringLiteral("http://%1/resource/lumiqo/1001.mp3").arg(host));
    form1->activateWindow();
    if (!QTest::qWaitFor([form1] { return form1->isActiveWindow(); }, 5000))
        return 1;
    const QPoint middle = form1->Command4->mapToGlobal(form1->Command4->rect().center());
    std::printf("listen_button_x %d\nlisten_button_y %d\n", middle.x(), middle.y());
    std::fflush(stdout);
    return QCoreApplication::exec();
}

int Cycles(Road& road, int cycles)
{
    std::vector<double> searches, resolutions;
    bench::TreeMemory open, first, twentieth;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        // As a user would: the name typed a second before the press.
        double search = 0;
        if (!road.Search(QStringLiteral("qingtian %1").arg(cycle), 1000, &search))
            return 1;
        if (cycle > 1)
            searches.push_back(search);
        if (cycle == 2)
            open = bench::ReadTreeMemory();
        double resolution = 0;
        if (!road.Resolve(&resolution))
            return 1;
        resolutions.push_back(resolution);
        if (cycle == 1)
            first = bench::ReadTreeMemory();
        if (cycle == 20)
            twentieth = bench::ReadTreeMemory();
    }
    std::printf("later_search_ms %.1f\nresolution_ms %.1f\n", Median(searches), Median(resolutions));
    const auto print = [](const char* when, const bench::TreeMemory& memory) {
        std::printf("pss_%s_mib %.1f\nprivate_browser_%s_mib %.1f\nprivate_renderers_%s_mib %.1f\n", when,
                    memory.pssMiB, when, memory.browserPrivateMiB, when, memory.renderersPrivateMiB);
    };
    print("open", open);
    if (twentieth.pssMiB > 0) {
        print("after_1", first);
        print("after_20", twentieth);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Application app(argc, argv);
    const QStringList modes{QStringLiteral("typing"), QStringLiteral("road"), QStringLiteral("copy"),
                            QStringLiteral("listen"), QStringLiteral("runs"), QStringLiteral("soak")};
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (argc < 3 || !modes.contains(mode)) {
        std::fprintf(stderr, "usage: lumiqo-bench typing|road|copy|listen|runs|soak HOST:PORT|- [N]\n");
        return 2;
    }
    const QString host = QString::fromLocal8Bit(argv[2]);
    Road road;
    if (!road.Start(host == QLatin1String("-") ? QString() : host))
        return 1;
    const auto count = [&](int otherwise) { return argc > 3 ? std::atoi(argv[3]) : otherwise; };
    if (mode == QLatin1String("typing"))
        return Typing();
    if (mode == QLatin1String("copy"))
        return Copying(count(5));
    if (mode == QLatin1String("listen"))
        return Listening(host);
    if (mode == QLatin1String("runs"))
        return bench::PrintRuns(road, count(5));
    if (mode == QLatin1String("soak"))
        return bench::Soak(road, count(200));
    return Cycles(road, count(21));
}
