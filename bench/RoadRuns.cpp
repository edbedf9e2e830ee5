// Times one search (the press of "确定" until the result list has completed)
// and one resolution (the press of "选择完毕" until the link is in the main
// window) per run. Prints figures only.
#include "bench/Cycles.h"
#include "tools/outside/Median.h"
#include "tools/road/Road.h"

#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace lumiqo::bench {

using outside::Median;

int PrintRuns(Road& road, int runs)
{
    std::vector<double> searches, resolutions;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        if (!road.Search(QStringLiteral("晴天 %1").arg(run)))
            return 1;
        searches.push_back(clock.nsecsElapsed() / 1e6);
        double resolution = 0;
        if (!road.Resolve(&resolution))
            return 1;
        resolutions.push_back(resolution);
        std::printf("run %d: search %.1f ms, resolution %.1f ms\n", run + 1, searches.back(), resolutions.back());
    }
    if (searches.empty())
        return 0;
    std::printf("first search (loads the browser module and engine): %.1f ms\n", searches.front());
    std::printf("median of %d: search %.1f ms, resolution %.1f ms\n", runs, Median(searches), Median(resolutions));
    return 0;
}

}  // namespace lumiqo::bench
