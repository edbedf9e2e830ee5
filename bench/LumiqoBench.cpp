// Lumiqo's own figures, in real windows against an external stand-in:
//   lumiqo-bench first HOST:PORT     a fresh start: a name is typed, then
//                                    "确定" is pressed one second later
//   lumiqo-bench road HOST:PORT N    N search-resolve cycles in one process
// Prints "name value" lines; asserts nothing.
#include "app/Application.h"
#include "bench/ProcessMemory.h"
#include "bench/Road.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lumiqo;

namespace {

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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

int First(bench::Road& road)
{
    Form1* form1 = &*forms::Form1();
    // The user types the name: the first sign that a search is coming.
    double stall = 0;
    {
        StallMeter meter;
        QTest::keyClicks(form1->Text1, QStringLiteral("qingtian"));
        QTest::qWait(1000);
        stall = meter.LongestMs();
    }
    double search = 0;
    if (!road.PressAndWaitForList(&search))
        return 1;
    std::printf("first_search_ms %.1f\nprepare_stall_ms %.1f\n", search, stall);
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
    if (mode == QLatin1String("first"))
        return First(road);
    return Cycles(road, argc > 3 ? std::atoi(argv[3]) : 21);
}
