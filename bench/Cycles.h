#pragma once

namespace lumiqo {
class Road;
}  // namespace lumiqo

namespace lumiqo::bench {

// The runs of search-resolve cycles that lumiqo-bench offers besides its
// figures for scripts/bench, each on a started road.

// Prints each run's search and resolution time, then their medians.
int PrintRuns(Road& road, int runs);
// Prints the process tree's memory after the first cycle and every 20.
int Soak(Road& road, int cycles);

}  // namespace lumiqo::bench
