#pragma once
// How a cost grows with the size of its input, measured within one run: a
// test guards against a cost that grows faster than it should (a quadratic
// or worse walk) by a ratio of two sizes, never by a time limit, so a slow
// or loaded machine does not make it fail.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>

// The time run(large) takes over the time run(small) takes. Each is timed
// as the fastest of `rounds` runs, taken in turns: other work on the
// machine only ever adds time, so the fastest run is the one nearest to
// the cost itself.
inline double GrowthRatio(const std::function<void(std::size_t)>& run, std::size_t small, std::size_t large,
                          int rounds = 5)
{
    using Clock = std::chrono::steady_clock;
    auto timed = [&](std::size_t n) {
        const Clock::time_point t0 = Clock::now();
        run(n);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    double fastSmall = 0, fastLarge = 0;
    for (int i = 0; i < rounds; ++i) {
        const double s = timed(small), l = timed(large);
        fastSmall = i == 0 ? s : std::min(fastSmall, s);
        fastLarge = i == 0 ? l : std::min(fastLarge, l);
    }
    // A clock too coarse for the small run counts it as one tick.
    return fastLarge / std::max(fastSmall, 1e-9);
}
