#pragma once
// The milliseconds of the fastest of five runs of a step.

#include <algorithm>
#include <chrono>
#include <functional>

inline double BestMs(const std::function<void()>& f)
{
    using Clock = std::chrono::steady_clock;
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        const auto a = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - a).count());
    }
    return best;
}
