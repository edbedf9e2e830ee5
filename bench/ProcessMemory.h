#pragma once

namespace lumiqo::bench {

// The memory of this process and all its descendants (the browser engine's
// helper processes), in MiB.
struct TreeMemory {
    // The proportional set size of them all.
    double pssMiB = 0;
    // Memory written by one process and mapped by no other (Private_Dirty):
    // unlike a process's PSS, it does not move with what the others share at
    // the moment. Of this process, the engine's browser process, and of the
    // renderers together.
    double browserPrivateMiB = 0;
    double renderersPrivateMiB = 0;
};

TreeMemory ReadTreeMemory();

inline double TreePssMiB() { return ReadTreeMemory().pssMiB; }

}  // namespace lumiqo::bench
