// Search-resolve cycles, with the process tree's memory after the first
// cycle and every 20 cycles: its PSS, and the private memory of the
// browser process and of the renderers.
#include "bench/Cycles.h"
#include "bench/ProcessMemory.h"
#include "tools/road/Road.h"

#include <cstdio>

namespace lumiqo::bench {

int Soak(Road& road, int cycles)
{
    double atTwenty = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        if (!road.Search(QStringLiteral("晴天 %1").arg(cycle)) || !road.Resolve()) {
            std::fprintf(stderr, "cycle %d did not complete\n", cycle);
            return 1;
        }
        if (cycle == 1 || cycle % 20 == 0 || cycle == cycles) {
            const TreeMemory memory = ReadTreeMemory();
            const double pss = memory.pssMiB;
            if (cycle == 20)
                atTwenty = pss;
            std::printf("cycle %4d: tree PSS %.1f MiB", cycle, pss);
            if (atTwenty > 0)
                std::printf(" (%+.1f%% from cycle 20)", (pss / atTwenty - 1) * 100);
            std::printf("; private: browser %.1f MiB, renderers %.1f MiB\n", memory.browserPrivateMiB,
                        memory.renderersPrivateMiB);
            std::fflush(stdout);
        }
    }
    return 0;
}

}  // namespace lumiqo::bench
