// Lumiqo's own figures, in real windows against an external stand-in:
//   lumiqo-bench typing HOST:PORT    a fresh start: a name typed with real
//                                    keys (through the input method, if one
//                                    runs): the longest stall of the main
//                                    thread meanwhile
//   lumiqo-bench road HOST:PORT N    N search-resolve cycles in one process
// Prints "name value" lines; asserts nothing.
#include "app/Application.h"
#include "bench/Median.h"
#include "bench/ProcessMemory.h"
#include "bench/Road.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lumiqo;

using bench::Median;

namespace {

// The longest gap between the ticks of a fast timer: how long the event loop
// was kept from running.
class StallMeter : public QObject {
public:
    StallMeter()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (clock_.isValid())
                longest_ = std::max(longest_, clock_.nsecsElapsed() / 1e6);
            clock_.restart();
        });
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.start(2);
        clock_.start();
    }
    double LongestMs() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    double longest_ = 0;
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

// The user clicks into the name box and types 晴天 through the input method
// ("qingtian", then a space to commit), with real keys through the X server:
// how long the main thread is ever kept from the user's keys meanwhile.
int Typing()
{
    Form1* form1 = &*forms::Form1();
    form1->activateWindow();
    if (!QTest::qWaitFor([form1] { return form1->isActiveWindow(); }, 5000))
        return 1;
    double stall = 0;
    {
        StallMeter meter;
        const QPoint box = form1->Text1->mapToGlobal(form1->Text1->rect().center());
        if (!RunAlongside(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(box.x()), QString::number(box.y()),
                           QStringLiteral("click"), QStringLiteral("1")}) ||
            !RunAlongside(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                                      QStringLiteral("120"), QStringLiteral("qingtian")}) ||
            !RunAlongside(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("space")}))
            return 1;
        stall = meter.LongestMs();
    }
    // The input method made the name of it; without one the letters stand.
    QTest::qWait(500);
    std::printf("typing_stall_ms %.1f\ntyped_through_input_method %d\n", stall,
                int(form1->Text1->text() == QStringLiteral("晴天")));
    return 0;
}

int Cycles(bench::Road& road, int cycles)
{
    std::vector<double> searches, resolutions;
    double openPss = 0, firstPss = 0, twentiethPss = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        // As a user would: the name typed a second before the press.
        double search = 0;
        if (!road.Search(QStringLiteral("qingtian %1").arg(cycle), 1000, &search))
            return 1;
        if (cycle > 1)
            searches.push_back(search);
        if (cycle == 2)
            openPss = bench::TreePssMiB();
        double resolution = 0;
        if (!road.Resolve(&resolution))
            return 1;
        resolutions.push_back(resolution);
        if (cycle == 1)
            firstPss = bench::TreePssMiB();
        if (cycle == 20)
            twentiethPss = bench::TreePssMiB();
    }
    std::printf("later_search_ms %.1f\nresolution_ms %.1f\nopen_pss_mib %.1f\n", Median(searches), Median(resolutions),
                openPss);
    if (twentiethPss > 0)
        std::printf("pss_after_1_mib %.1f\npss_after_20_mib %.1f\n", firstPss, twentiethPss);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Application app(argc, argv);
    if (argc < 3)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    bench::Road road;
    if (!road.Start(QString::fromLocal8Bit(argv[2])))
        return 1;
    if (mode == QLatin1String("typing"))
        return Typing();
    return Cycles(road, argc > 3 ? std::atoi(argv[3]) : 21);
}
