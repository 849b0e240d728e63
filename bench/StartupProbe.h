#pragma once
// What both sides of bench_startup read of themselves (the configurator and
// the bare Qt window program, which uses nothing else of the project): the
// steady clock in microseconds, comparable between processes, and the
// resident memory.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

inline long long NowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// VmRSS of /proc/self/status in KiB (0 where it cannot be read).
inline long long RssKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
    return 0;
}
