#pragma once

#include <QString>

#include <cstdio>

// What every part of the desktop road probe shares: how long it waits for
// anything, and how it says what it saw.
namespace lumiqo::probe {

constexpr int kTimeoutMs = 60000;

inline void Say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

}  // namespace lumiqo::probe
